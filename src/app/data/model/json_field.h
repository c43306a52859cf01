#pragma once

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/json.h"

namespace tandrel::json_field {

// Wire records read every key as optional: an absent key or null gives nullopt, a value of
// another type throws, so a record of the wrong shape never passes silently.

template <class T>
struct Codec {
    // A nested record.
    static T read(const Json& value) { return T::fromJson(value); }
    static Json write(const T& value) { return value.toJson(); }
};

template <>
struct Codec<QString> {
    static QString read(const Json& value) {
        if (!value.is_string()) {
            throw std::invalid_argument("expected a string");
        }
        return toQt(value.get<std::string>());
    }
    static Json write(const QString& value) { return toStd(value); }
};

template <>
struct Codec<bool> {
    static bool read(const Json& value) {
        if (!value.is_boolean()) {
            throw std::invalid_argument("expected a boolean");
        }
        return value.get<bool>();
    }
    static Json write(bool value) { return value; }
};

template <>
struct Codec<qint64> {
    static qint64 read(const Json& value) {
        if (!value.is_number_integer()) {
            throw std::invalid_argument("expected an integer");
        }
        return value.get<qint64>();
    }
    static Json write(qint64 value) { return value; }
};

template <>
struct Codec<int> {
    static int read(const Json& value) {
        const qint64 wide = Codec<qint64>::read(value);
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            throw std::invalid_argument("integer out of range");
        }
        return static_cast<int>(wide);
    }
    static Json write(int value) { return value; }
};

template <>
struct Codec<double> {
    static double read(const Json& value) {
        if (!value.is_number()) {
            throw std::invalid_argument("expected a number");
        }
        return value.get<double>();
    }
    static Json write(double value) { return value; }
};

template <>
struct Codec<Json> {
    static Json read(const Json& value) {
        if (!value.is_object()) {
            throw std::invalid_argument("expected an object");
        }
        return value;
    }
    static Json write(const Json& value) { return value; }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::vector<T> read(const Json& value) {
        if (!value.is_array()) {
            throw std::invalid_argument("expected an array");
        }
        std::vector<T> items;
        items.reserve(value.size());
        for (const auto& item : value) {
            items.push_back(Codec<T>::read(item));
        }
        return items;
    }
    static Json write(const std::vector<T>& items) {
        Json array = Json::array();
        for (const auto& item : items) {
            array.push_back(Codec<T>::write(item));
        }
        return array;
    }
};

inline void requireObject(const Json& json, const char* record) {
    if (!json.is_object()) {
        throw std::invalid_argument(std::string(record) + ": expected a JSON object");
    }
}

// A list whose items may be of any JSON type; absent or null reads as empty.
inline std::vector<Json> items(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return {};
    }
    if (!it->is_array()) {
        throw std::invalid_argument(std::string(key) + ": expected an array");
    }
    return std::vector<Json>(it->begin(), it->end());
}

template <class T>
std::optional<T> read(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return std::nullopt;
    }
    try {
        return Codec<T>::read(*it);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(std::string(key) + ": " + error.what());
    }
}

template <class T>
T require(const Json& json, const char* key) {
    auto value = read<T>(json, key);
    if (!value) {
        throw std::invalid_argument(std::string(key) + ": missing");
    }
    return std::move(*value);
}

template <class T>
void write(Json& json, const char* key, const std::optional<T>& value) {
    json[key] = value ? Codec<T>::write(*value) : Json(nullptr);
}

}  // namespace tandrel::json_field
