/*
 * Holds one workspace record as optional values and converts it to and from JSON. Both conversions
 * go through the shared schema(), so a new member takes part in neither of them until it also gets
 * an entry there.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The selected workspace, stored under "workspace".
struct Organization {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> codeInternal;
    std::optional<QString> codeExternal;
    std::optional<QString> shareInternalUrl;
    std::optional<QString> shareExternalUrl;
    std::optional<QString> description;
    std::optional<QString> website;
    std::optional<QString> country;
    std::optional<QString> billingName;
    std::optional<QString> billingEmail;
    std::optional<QString> billingAddress;
    std::optional<QString> billingRegistrationNo;
    std::optional<QString> billingContact;
    std::optional<QString> avatar;
    std::optional<QString> qrCodeInternal;
    std::optional<QString> qrCodeExternal;
    // An empty optional differs from a stored 0, so check that a value is present before using it
    // as a count.
    std::optional<int> totalMembers;

    static const json_field::Schema<Organization>& schema();
    static Organization fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
