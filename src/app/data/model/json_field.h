#pragma once

#include <QString>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json.h"

namespace tandrel::json_field {

// A wire record declares its fields once, in the order of the wire: key, member and the rule
// for an absent key. Reading, writing and the errors all follow that declaration. An absent key
// and null are the same; a value of another type throws std::invalid_argument naming the record
// and the key, so a record of the wrong shape never passes silently.

enum class Kind { text, boolean, integer, real, record, list, value };

template <class T>
struct Codec {
    // A nested record.
    static constexpr Kind kind = Kind::record;
    static T read(const Json& value) { return T::fromJson(value); }
    static Json write(const T& value) { return value.toJson(); }
};

template <>
struct Codec<QString> {
    static constexpr Kind kind = Kind::text;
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
    static constexpr Kind kind = Kind::boolean;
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
    static constexpr Kind kind = Kind::integer;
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
    static constexpr Kind kind = Kind::integer;
    static int read(const Json& value) {
        const qint64 wide = Codec<qint64>::read(value);
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            throw std::invalid_argument("integer out of range");
        }
        return static_cast<int>(wide);
    }
    static Json write(int value) { return value; }
};

// Any number reads; it is always written as a real.
template <>
struct Codec<double> {
    static constexpr Kind kind = Kind::real;
    static double read(const Json& value) {
        if (!value.is_number()) {
            throw std::invalid_argument("expected a number");
        }
        return value.get<double>();
    }
    static Json write(double value) { return value; }
};

// A free JSON value, kept as it came.
template <>
struct Codec<Json> {
    static constexpr Kind kind = Kind::value;
    static Json read(const Json& value) { return value; }
    static Json write(const Json& value) { return value; }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr Kind kind = Kind::list;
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

template <class T>
struct ItemKind {
    static constexpr std::optional<Kind> value = std::nullopt;
};
template <class T>
struct ItemKind<std::vector<T>> {
    static constexpr std::optional<Kind> value = Codec<T>::kind;
};

// What an absent (or null) key means.
enum class Absent {
    null,       // optional member: reads as nullopt, written as null
    omitted,    // optional member: reads as nullopt, not written
    refused,    // plain member: the record is refused
    defaulted,  // plain member: keeps the member's default
    ignored,    // a key that is written but never read
};

template <class T>
struct IsOptional : std::false_type {
    using Value = T;
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

template <auto Member>
struct MemberTraits;
template <class R, class M, M R::*Pointer>
struct MemberTraits<Pointer> {
    using Record = R;
    using Type = M;
};

template <class R>
struct Field {
    const char* key;
    Kind kind;
    std::optional<Kind> itemKind;  // of a list
    Absent absent;
    void (*read)(R& record, const Json& value);
    std::optional<Json> (*write)(const R& record);  // nullopt: the member is absent
};

// One field of a record: `field<&Record::member>("key")`, with the absence rule as second
// template argument where it is not the default of the member's type.
template <auto Member, Absent absent = IsOptional<typename MemberTraits<Member>::Type>::value
                                           ? Absent::null
                                           : Absent::refused>
Field<typename MemberTraits<Member>::Record> field(const char* key) {
    using R = typename MemberTraits<Member>::Record;
    using M = typename MemberTraits<Member>::Type;
    using V = typename IsOptional<M>::Value;
    constexpr bool optional = IsOptional<M>::value;
    static_assert(absent != Absent::ignored, "an ignored key has no member");
    static_assert(optional == (absent == Absent::null || absent == Absent::omitted),
                  "optional members read as nullopt; plain members are refused or defaulted");
    return Field<R>{key,
                    Codec<V>::kind,
                    ItemKind<V>::value,
                    absent,
                    [](R& record, const Json& value) { record.*Member = Codec<V>::read(value); },
                    [](const R& record) -> std::optional<Json> {
                        if constexpr (optional) {
                            const auto& member = record.*Member;
                            return member ? std::optional<Json>(Codec<V>::write(*member))
                                          : std::nullopt;
                        } else {
                            return Codec<V>::write(record.*Member);
                        }
                    }};
}

// A key always written with the value `Value()` gives and never read.
template <class R, Json (*Value)()>
Field<R> constant(const char* key) {
    return Field<R>{key,
                    Kind::value,
                    std::nullopt,
                    Absent::ignored,
                    nullptr,
                    [](const R&) -> std::optional<Json> {
                        return Value();
                    }};
}

inline void requireObject(const Json& json, const char* record) {
    if (!json.is_object()) {
        throw std::invalid_argument(std::string(record) + ": expected a JSON object");
    }
}

// The value under `key`, or nullopt when it is absent or null.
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

// The declared fields of one record type.
template <class R>
class Schema {
  public:
    template <class... Fields>
    explicit Schema(const char* name, Fields... fields)
        : name_(name), fields_{std::move(fields)...} {}

    const char* name() const { return name_; }
    const std::vector<Field<R>>& fields() const { return fields_; }

    R read(const Json& json) const {
        requireObject(json, name_);
        R record;
        for (const Field<R>& field : fields_) {
            if (field.absent == Absent::ignored) {
                continue;
            }
            auto it = json.find(field.key);
            if (it == json.end() || it->is_null()) {
                if (field.absent == Absent::refused) {
                    throw std::invalid_argument(where(field) + ": missing");
                }
                continue;
            }
            try {
                field.read(record, *it);
            } catch (const std::invalid_argument& error) {
                throw std::invalid_argument(where(field) + ": " + error.what());
            }
        }
        return record;
    }

    Json write(const R& record) const {
        Json json = Json::object();
        for (const Field<R>& field : fields_) {
            if (auto value = field.write(record)) {
                json[field.key] = std::move(*value);
            } else if (field.absent != Absent::omitted) {
                json[field.key] = nullptr;
            }
        }
        return json;
    }

  private:
    std::string where(const Field<R>& field) const { return std::string(name_) + '.' + field.key; }

    const char* name_;
    std::vector<Field<R>> fields_;
};

}  // namespace tandrel::json_field
