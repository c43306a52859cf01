/*
 * Constructs MethodChannel with its name and parent, and defines its default destructor.
 */
#include "screenrecorder/method_channel.h"

namespace tandrel {

MethodChannel::MethodChannel(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

MethodChannel::~MethodChannel() = default;

}  // namespace tandrel
