#include "app/data/model/request/task.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Json Task::toJson() const {
    Json json = Json::object();
    json["attachments_attributes"] =
        json_field::Codec<std::vector<AttachmentAttr>>::write(attachmentsAttributes);
    json["name"] = toStd(name);
    json["detail"] = toStd(detail);
    json["project_id"] = toStd(projectId);
    json["section_id"] = toStd(sectionId);
    return json;
}

}  // namespace tandrel
