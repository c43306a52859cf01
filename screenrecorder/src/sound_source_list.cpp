/*
 * Asks the sound server for its default source's name and for its sources, then answers the
 * microphones with the default first, or the same list as JSON. The replies arrive in callbacks
 * that fill a Listing owned by the waiting caller, and they signal the connection so that the wait
 * can go on.
 */
#include "sound_source_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "pulse_connection.h"
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

namespace {

struct Listing {
    const PulseConnection* connection = nullptr;
    QString defaultName;
    QList<SoundSource> sources;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* data) {
    auto* listing = static_cast<Listing*>(data);
    if (info != nullptr && info->default_source_name != nullptr) {
        listing->defaultName = QString::fromUtf8(info->default_source_name);
    }
    listing->connection->signal();
}

void onSourceInfo(pa_context*, const pa_source_info* info, int last, void* data) {
    auto* listing = static_cast<Listing*>(data);
    // Monitors of outputs are sources too; only those tied to no output are kept. The closing call
    // has a non-zero `last` and carries no source.
    if (last == 0 && info != nullptr && info->monitor_of_sink == PA_INVALID_INDEX) {
        listing->sources.append(SoundSource{
            QString::fromUtf8(info->name),
            QString::fromUtf8(info->description ? info->description : info->name), false});
    }
    if (last != 0) {
        listing->connection->signal();
    }
}

}  // namespace

QList<SoundSource> listSoundSources() {
    PulseConnection connection("Tandrel device list");
    Listing listing;
    listing.connection = &connection;
    {
        PulseConnection::Lock lock(connection);
        connection.await(
            pulse().pa_context_get_server_info(connection.context(), &onServerInfo, &listing));
        connection.await(pulse().pa_context_get_source_info_list(connection.context(),
                                                                 &onSourceInfo, &listing));
    }
    for (SoundSource& source : listing.sources) {
        // Compared only here, with both replies in. If the default source is a monitor, no entry
        // matches and none is marked.
        source.isDefault = source.name == listing.defaultName;
    }
    // Stable, so the other microphones keep the server's order.
    std::stable_partition(listing.sources.begin(), listing.sources.end(),
                          [](const SoundSource& source) { return source.isDefault; });
    return listing.sources;
}

QString soundSourcesToJson(const QList<SoundSource>& sources) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SoundSource& source : sources) {
        list.push_back({{recorder_key::kName, source.name.toStdString()},
                        {recorder_key::kDescription, source.description.toStdString()},
                        {recorder_key::kIsDefault, source.isDefault}});
    }
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
    return QString::fromStdString(
        list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace tandrel
