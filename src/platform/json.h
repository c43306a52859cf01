#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace tandrel {

// Wire and stored records keep their declared key order, so everything uses ordered_json.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline QString toQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace tandrel
