// Every wire record against a full example of its wire shape: it reads and writes back
// byte-identical, an absent key reads like null, and a value of the wrong type is refused
// with the record and the key named.
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

#include "app/data/model/file_upload.h"
#include "app/data/model/request/attachment_attr.h"
#include "app/data/model/request/attachments.h"
#include "app/data/model/request/count_unread_params.h"
#include "app/data/model/request/file.h"
#include "app/data/model/request/get_profile_params.h"
#include "app/data/model/request/get_workspace_params.h"
#include "app/data/model/request/message.h"
#include "app/data/model/request/notif_page_params.h"
#include "app/data/model/request/presign_params.h"
#include "app/data/model/request/read_chat_notif_params.h"
#include "app/data/model/request/read_notif_project_params.h"
#include "app/data/model/request/select_workspace_params.h"
#include "app/data/model/request/sender_custom.h"
#include "app/data/model/request/sender_user.h"
#include "app/data/model/request/signin_apple_params.h"
#include "app/data/model/request/signin_google_params.h"
#include "app/data/model/request/signin_params.h"
#include "app/data/model/request/task.h"
#include "app/data/model/request/upload_params.h"
#include "app/data/model/response/channel.h"
#include "app/data/model/response/channel_user.h"
#include "app/data/model/response/channel_user_custom.h"
#include "app/data/model/response/chat_notif.h"
#include "app/data/model/response/check_update_response.h"
#include "app/data/model/response/collaborators.h"
#include "app/data/model/response/conversations.h"
#include "app/data/model/response/count_unread_response.h"
#include "app/data/model/response/creator.h"
#include "app/data/model/response/custom_channel.h"
#include "app/data/model/response/get_profile_response.h"
#include "app/data/model/response/get_workspace_response.h"
#include "app/data/model/response/logout_response.h"
#include "app/data/model/response/notif_project.h"
#include "app/data/model/response/project_collaborators.h"
#include "app/data/model/response/projects.h"
#include "app/data/model/response/read_notif_project_response.h"
#include "app/data/model/response/sections.h"
#include "app/data/model/response/select_workspace_response.h"
#include "app/data/model/response/signin_response.h"

using namespace tandrel;
using json_field::Absent;
using json_field::Kind;

namespace {

// Full wire shapes; "@Name" stands for the whole example of that name.
const QHash<QString, QString>& examples() {
    // Built once, on the first call, and then shared by reference. An entry has to give each key
    // its record's schema lists, because checkRecord compares the number of keys and then looks
    // each one up. Numbers need the form the record writes back: countUpload is 0.0, since the
    // round trip compares dumped text, where the integer 0 and the real 0.0 differ. ProfileGroup
    // spells out its inner sub-group rather than using @ProfileGroup, as an entry that refers to
    // itself would make expand() recurse without end.
    static const QHash<QString, QString> table{
        {"Custom",
         R"({"phone":"+84 90 000","status":"In a meeting","availability":"busy","timezone_area":"Asia/Ho_Chi_Minh","timezone_time":"+07:00"})"},
        {"User",
         R"({"id":"u1","eTag":"AbC","name":"Lan","email":"lan@tandrel.test","custom":@Custom,"updated":"2026-12-01T10:00:00Z","externalId":"x1","profileUrl":"https://cdn.test/lan.png"})"},
        {"Mentions", R"({"id":"u2","end":9,"name":"Minh","type":"user","start":4})"},
        {"MentionsAttributes", R"({"mention_to":"u2"})"},
        {"MentionMessage",
         R"({"text":"Hey @Minh","type":"text","user":@User,"mentions":[@Mentions],"temptoken":"t1","mention_user_ids":["u2","u3"],"mentions_attributes":[@MentionsAttributes],"mention_chat_sub_group_ids":["g1"]})"},
        {"PriorityMessage",
         R"({"text":"Deploy now","type":"text","user":@User,"priority":true,"temptoken":"t2","timetoken":"17000000000000000"})"},
        {"AcknowledgeMessage",
         R"({"text":"Read the plan","type":"text","user":@User,"temptoken":"t3","acknowledge":false,"timetoken":"17000000000000001"})"},
        {"MentionRaw",
         R"({"channel":"c1","message":@MentionMessage,"timetoken":"17000000000000002"})"},
        {"PriorityRaw",
         R"({"channel":"c1","message":@PriorityMessage,"timetoken":"17000000000000003"})"},
        {"AcknowledgeRaw",
         R"({"channel":"c1","message":@AcknowledgeMessage,"timetoken":"17000000000000004"})"},
        {"NotifMention",
         R"({"id":"n1","channel_id":"c1","name":"General","is_read":false,"request_raw":@MentionRaw})"},
        {"NotifPriority",
         R"({"id":"n2","channel_id":"c1","name":"General","is_read":true,"request_raw":@PriorityRaw})"},
        {"NotifAcknowledge",
         R"({"id":"n3","channel_id":"c1","name":"General","is_read":false,"request_raw":@AcknowledgeRaw})"},
        {"Mention", R"({"id":"u2","full_name":"Minh Tran","start":0,"end":5})"},
        {"TaskActivityUser",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"u1","email":"lan@tandrel.test","name":"Lan","country":"VN","area_code":"+84","phone_number":"900","status_message":"Here","availability_status":"online","timezone_area":"Asia/Ho_Chi_Minh","timezone_time":"+07:00","locale":"en","last_online_at":"2026-12-01","last_device_type":"desktop","online":true,"initial_name":"L","color_label":"#ff0000","country_code":"VN","avatar":"a.png","availability_updated_at":"2026-12-01","email_verification":true,"is_complete":false})"},
        {"Objectable",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"o1","name":"Write notes","detail":"Details","mark_done":false,"start_date":"2026-12-01","due_date":"2026-12-20","due_time":"17:00","priority":"high","position":3,"commentable_count":2,"sub_task_count":1,"tmptimetoken":"t","project_id":"p1","section_id":"s1","archived_at":"2026-12-30","user_id":"u1","project_name":"Launch","section_name":"Doing","share_link":"https://app.test/t/o1","text":"Looks good","mention":[@Mention],"filename":"a.png","display_name":"A","attachment_type":"image","attachment_id":"f1","annotation_name":"Arrow","coordinate_x":"10","coordinate_y":"20","mention_attributes":["u2"],"attachment":"https://cdn.test/a.png","read":true,"email":"lan@tandrel.test","country":"VN","area_code":"+84","phone_number":"900","status_message":"Here","availability_status":"online","timezone_area":"Asia/Ho_Chi_Minh","timezone_time":"+07:00","locale":"en","last_online_at":"2026-12-01","last_device_type":"desktop","online":false,"initial_name":"L","color_label":"#00ff00","country_code":"VN","avatar":"a.png","availability_updated_at":"2026-12-01","email_verification":false,"is_complete":true})"},
        {"Parentable",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"p1","name":"Launch","initial_name":"LA","color_label":"#0000ff","project_by":"u1","user_count":4,"archived_at":"2026-12-30","creator_id":"u1","avatar":"p.png","task_size":12,"share_link":"https://app.test/p/p1","detail":"Plan","mark_done":true,"start_date":"2026-12-01","due_date":"2026-12-31","due_time":"09:00","priority":"low","position":1,"commentable_count":0,"sub_task_count":5,"tmptimetoken":"t","project_id":"p1","section_id":"s1","user_id":"u1","project_name":"Launch","section_name":"Doing"})"},
        {"NotifProject",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"a1","activity":"task_comment","title":"New comment","body":"Looks good","read":false,"notified_at":"2026-12-01T10:00:00Z","sender_name":"Lan","objectable_id":"o1","objectable_type":"Comment","parentable_id":"p1","parentable_type":"Task","user":@TaskActivityUser,"sender":@TaskActivityUser,"section_id":"s1","objectable":@Objectable,"parentable":@Parentable})"},
        {"PubnubCustom",
         R"({"availability":"busy","color_label":"#ff0000","initial_name":"L","phone":"900","status":"Here","timezone_area":"Asia/Ho_Chi_Minh","timezone_time":"+07:00"})"},
        {"PubnubObject",
         R"({"id":"u1","name":"Lan","externalId":"x1","profileUrl":"https://cdn.test/lan.png","email":"lan@tandrel.test","custom":@PubnubCustom,"updated":"2026-12-01","eTag":"AbC"})"},
        {"SigninUser",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"u1","email":"lan@tandrel.test","name":"Lan","country":"VN","area_code":"+84","phone_number":"900","status_message":"Here","availability_status":"online","timezone_area":"Asia/Ho_Chi_Minh","timezone_time":"+07:00","locale":"en","last_online_at":"2026-12-01","last_device_type":"desktop","online":true,"initial_name":"L","color_label":"#ff0000","country_code":"VN","avatar":"a.png","availability_updated_at":"2026-12-01","email_verification":true,"is_complete":true,"pin_code":"1234","pubnub_object":@PubnubObject})"},
        {"SigninMessage", R"({"user":@SigninUser})"},
        {"SigninResponse",
         R"({"status":"success","message_title":"Welcome","message":@SigninMessage})"},
        {"Organization",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"o1","name":"Acme","code_internal":"IN1","code_external":"EX1","share_internal_url":"https://app.test/i","share_external_url":"https://app.test/e","description":"Makers","website":"https://acme.test","country":"VN","billing_name":"Acme Ltd","billing_email":"bill@acme.test","billing_address":"1 Street","billing_registration_no":"R1","billing_contact":"Lan","avatar":"o.png","qr_code_internal":"qi.png","qr_code_external":"qe.png","total_members":42})"},
        {"Organizations",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","id":"o2","name":"Beta","code_internal":"IN2","code_external":"EX2","share_internal_url":"https://app.test/i2","share_external_url":"https://app.test/e2","avatar":"b.png","qr_code_internal":"qi2.png","qr_code_external":"qe2.png","total_members":3})"},
        {"SelectWorkspaceResponse", R"({"organization":@Organization})"},
        {"GetWorkspaceResponse", R"({"organizations":[@Organizations,@Organizations]})"},
        {"ProfileGroup",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","sub_groups":[{"created_at":"2026-01-03","updated_at":null,"sub_groups":[],"id":"g2","name":"Design","user_count":2,"initial_name":"D","avatar":"d.png"}],"id":"g1","name":"Product","user_count":9,"initial_name":"P","avatar":"g.png"})"},
        {"ProfileUser",
         R"({"created_at":"2026-01-01","updated_at":"2026-01-02","groups":[@ProfileGroup],"sub_groups":[@ProfileGroup],"external_groups":["x1","x2"],"id":"u1","email":"lan@tandrel.test","name":"Lan","country":"VN","area_code":"+84","phone_number":"900","status_message":"Here","availability_status":"online","timezone_area":"Asia/Ho_Chi_Minh","timezone_time":"+07:00","locale":"en","last_online_at":"2026-12-01","last_device_type":"desktop","online":true,"initial_name":"L","color_label":"#ff0000","country_code":"VN","avatar":"a.png","availability_updated_at":"2026-12-01","email_verification":true,"is_complete":true,"role_id":"r1","user_type":"Member","focus_mode":false,"organizations":[@Organization],"muted":false,"unmute_in":"1h","pin_code":"1234","pubnub_object":@PubnubObject,"is_admin":false,"is_creator":true,"have_group":true})"},
        {"GetProfileResponse", R"({"user":@ProfileUser})"},
        {"CheckUpdateResponse", R"({"version":"1.4.0","desktop_description":"Faster uploads"})"},
        {"LogoutResponse", R"({"status":"success","message_title":"Bye","message":"Signed out"})"},
        {"CountUnreadResponse", R"({"unread":true,"total_unread":12})"},
        {"ReadNotifProjectResponse",
         R"({"status":"success","message_title":"Done","message":"Read"})"},
        {"Fields",
         R"({"key":"uploads/a.png","x-amz-server-side-encryption":"AES256","policy":"eyJ9","x-amz-credential":"AK/20261201/us-east-1/s3/aws4_request","x-amz-algorithm":"AWS4-HMAC-SHA256","x-amz-date":"20261201T100000Z","x-amz-signature":"abc123"})"},
        {"PresignResponse",
         R"({"fields":@Fields,"headers":{},"method":"POST","url":"https://storage.test/bucket"})"},
        {"FileUpload",
         R"({"tempId":"1700000000000","files":"/home/lan/Documents/a.png","filenames":"a.png","keys":"uploads/a.png","uploadStatus":"UPLOADING","countUpload":0.0,"isLocal":true,"type":"image","failure":"File not found"})"},
        {"UploadParams",
         R"({"file":"/home/lan/a.png","key":"uploads/a.png","x-amz-server-side-encryption":"AES256","policy":"eyJ9","x-amz-credential":"AK/20261201/us-east-1/s3/aws4_request","x-amz-algorithm":"AWS4-HMAC-SHA256","x-amz-date":"20261201T100000Z","x-amz-signature":"abc123","url":"https://storage.test/bucket"})"},
        {"PresignParams", R"({"filename":"a.png"})"},
        {"CountUnreadParams", R"({"channel":"all"})"},
        {"NotifPageParams", R"({"page":2,"per_page":15})"},
        {"ReadChatNotifParams", R"({"conversationId":"c1","timetoken":"17000000000000005"})"},
        {"ReadNotifProjectParams", R"({"ids":["a1","a2"]})"},
        {"GetProfileParams", R"({})"},
        {"GetWorkspaceParams", R"({"page":1,"per_page":3})"},
        {"SelectWorkspaceParams", R"({"id":"o1"})"},
        {"SigninParams", R"({"email":"lan@tandrel.test","password":"pw"})"},
        {"SigninGoogleParams", R"({"token":"google-id-token"})"},
        {"SigninAppleParams", R"({"token":"apple-id-token","user_id":"apple-user"})"},
        {"AttachmentAttr",
         R"({"file_id":"file id 1","attachment_type":"attachment type 1","filename":"filename 1"})"},
        {"Attachments",
         R"({"file_id":"file id 1","filename":"filename 1","attachment_type":"attachment type 1","display_name":"display name 1","code":"code 1"})"},
        {"File",
         R"({"name":"name 1","url":"url 1"})"},
        {"Message",
         R"({"is_share":true,"attachments_attributes":[@Attachments],"temptoken":"temptoken 1","text":"text 1","type":"type 1","image":"image 1","video":"video 1","user":@SenderUser,"file":@File})"},
        {"SenderCustom",
         R"({"availability":"availability 1","phone":"phone 1","status":"status 1"})"},
        {"SenderUser",
         R"({"custom":@SenderCustom,"eTag":"eTag 1","email":"email 1","id":"x1","name":"name 1","updated":"updated 1"})"},
        {"Task",
         R"({"attachments_attributes":[@AttachmentAttr],"name":"name 1","detail":"detail 1","project_id":"project id 1","section_id":"section id 1"})"},
        {"Channel",
         R"({"id":"x1","channel_name":"channel name 1","name":"name 1","description":"description 1","last_message":"last message 1","last_message_type":"last message type 1","message_timetoken":"message timetoken 1","message_user_id":"message user id 1","message_user_name":"message user name 1","message_system_message":true,"custom":@CustomChannel,"created":"created 1","updated":"updated 1"})"},
        {"ChannelUser",
         R"({"id":"x1","eTag":"eTag 1","name":"name 1","email":"email 1","custom":@ChannelUserCustom,"updated":"updated 1","externalId":"externalId 1","profileUrl":"profileUrl 1"})"},
        {"ChannelUserCustom",
         R"({"phone":"phone 1","status":"status 1","timezone_area":"timezone area 1","timezone_time":"timezone time 1","initial_name":"initial name 1","color_label":"color label 1"})"},
        {"Collaborators",
         R"({"created_at":"created at 1","updated_at":"updated at 1","id":"x1","email":"email 1","name":"name 1","country":"country 1","area_code":"area code 1","phone_number":"phone number 1","status_message":"status message 1","availability_status":"availability status 1","timezone_area":"timezone area 1","timezone_time":"timezone time 1","locale":"locale 1","last_online_at":"last online at 1","last_device_type":"last device type 1","online":true,"initial_name":"initial name 1","color_label":"color label 1","country_code":"country code 1","avatar":"avatar 1","availability_updated_at":"availability updated at 1","email_verification":true,"is_complete":true})"},
        {"Conversations",
         R"({"created_at":"created at 1","updated_at":"updated at 1","id":"x1","pn_channel_id":"pn channel id 1","channel_name":"channel name 1","name":"name 1"})"},
        {"Creator",
         R"({"id":"x1","name":"name 1","externalId":"externalId 1","profileUrl":"profileUrl 1","email":"email 1","custom":@ChannelUserCustom,"created":"created 1","updated":"updated 1"})"},
        {"CustomChannel",
         R"({"avatar":"avatar 1","creator":@Creator,"target_user":@ChannelUser,"group_id":"group id 1","group_link":"group link 1","chat_group_type":"chat group type 1","code_internal":"code internal 1","code_external":"code external 1","qr_code_internal":"qr code internal 1","qr_code_external":"qr code external 1","share_internal_url":"share internal url 1","share_external_url":"share external url 1","initial_name":"initial name 1","color_label":"color label 1","favorite":true,"last_read":"last read 1","mute":true,"unread":3,"isAdmin":true,"status":"status 1","joined_at":"joined at 1","hasMessage":true,"has_mention":true,"has_priority":true,"has_acknowledge":true,"conversation_status":"conversation status 1","chat_group_status":"chat group status 1","keep_history":true,"user_available":true,"is_user_removed_from_workspace":true,"is_user_removed_from_external_group":true,"first_member_type":"first member type 1","last_member_type":"last member type 1","valid_chat":true})"},
        {"ProjectCollaborators",
         R"({"created_at":"created at 1","updated_at":"updated at 1","id":"x1","last_device_type":"last device type 1","last_online_at":"last online at 1","online":true,"project_id":"project id 1","user_id":"user id 1","deleted_at":"deleted at 1"})"},
        {"Projects",
         R"({"created_at":"created at 1","updated_at":"updated at 1","conversations":[@Conversations],"collaborators":[@Collaborators],"project_collaborators":[@ProjectCollaborators],"id":"x1","name":"name 1","initial_name":"initial name 1","color_label":"color label 1","project_by":"project by 1","user_count":3,"archived_at":"archived at 1","creator_id":"creator id 1","avatar":"avatar 1","task_size":3,"share_link":"share link 1"})"},
        {"Sections",
         R"({"created_at":"created at 1","updated_at":"updated at 1","id":"x1","name":"name 1","position":3,"project_id":"project id 1"})"},
    };
    return table;
}

// Expands depth first: a reference is replaced by the finished text of its entry. For
// "SigninMessage" the text {"user":@SigninUser} pulls in SigninUser, which pulls in PubnubObject,
// which pulls in PubnubCustom. A name with no entry yields an empty text, so a misspelt reference
// in a value's place leaves something like {"user":}, which Json::parse later rejects with an
// exception.
QString expand(const QString& name) {
    QString text = examples().value(name);
    // The match is greedy and stops at the first character that is not a letter, digit or
    // underscore, so the comma, bracket or brace after a reference ends it. That keeps @Mentions
    // in MentionMessage apart from @Mention in Objectable, although one name begins with the
    // other.
    static const QRegularExpression reference(QStringLiteral("@(\\w+)"));
    QRegularExpressionMatch match;
    // The search restarts at the beginning after every replacement. It still ends, because the
    // inserted text comes back from expand() with no reference left in it; GetWorkspaceResponse,
    // with @Organizations twice, takes two turns.
    while ((match = reference.match(text)).hasMatch()) {
        // The offsets cover the @ as well as the name, while captured(1) is the name alone. They
        // fit the text because nothing changes it between the match and this replacement.
        text.replace(match.capturedStart(), match.capturedLength(), expand(match.captured(1)));
    }
    return text;
}

// Values of another JSON type than `kind` (and, for a list, a list with an item of the wrong
// type).
std::vector<Json> wrongValues(Kind kind, std::optional<Kind> itemKind) {
    // Null is not among the wrong values of any kind: checkRecord tests it apart, as another form
    // of an absent key.
    switch (kind) {
        case Kind::text:
            return {1, true, Json::array()};
        case Kind::boolean:
            // Neither the spelled-out word nor a number may stand in for a boolean.
            return {"true", 1};
        case Kind::integer:
            // A plain get<int>() of the JSON library would take 1.5 as 1 and true as 1, so these
            // two catch a reader that leans on that conversion without checking the type first.
            return {"1", 1.5, true};
        case Kind::real:
            // An integer is left out on purpose of this list: a reader that accepts 0 where a real
            // is expected still passes.
            return {"1.5", false};
        case Kind::record:
            // An object is missing here because it is the right type; what happens to an object
            // with bad keys inside is covered by that nested record's own row.
            return {"record", 1, Json::array()};
        case Kind::list: {
            // The first two values are wrong as a whole. The loop then adds an array for each
            // wrong item, so a list of text gets five cases: "list", {}, [1], [true] and [[]].
            std::vector<Json> values{"list", Json::object()};
            // A list field must state its item kind, since the optional is dereferenced unchecked.
            // That kind must not be a list itself: the inner call passes no item kind, and its own
            // list case would then dereference an empty optional.
            for (const Json& item : wrongValues(*itemKind, std::nullopt)) {
                // Json::array makes the wrapping explicit, so an item that is itself an empty
                // array becomes [[]] and is not taken for the list.
                values.push_back(Json::array({item}));
            }
            return values;
        }
        case Kind::value:
            // With no wrong values, the last loop of checkRecord does nothing for such a field.
            return {};
    }
    // A kind added to the enum without a case above ends up here, and its fields would then pass
    // without any wrong-type check.
    return {};
}

// Expects R::fromJson to throw std::invalid_argument with a message that starts with `where` and a
// colon. Another exception type, such as the JSON library's own type error, is not caught and so
// does not count as a refusal. The test macros return from this function alone, so a caller that
// must stop after a failure has to ask QTest::currentTestFailed().
template <class R>
void refused(const Json& json, const std::string& where) {
    try {
        R::fromJson(json);
        // Reached when fromJson returned normally. The dumped input goes into the message because
        // the row name alone does not tell which changed copy got through.
        QFAIL(qPrintable(QStringLiteral("accepted: %1").arg(toQt(json.dump()))));
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a starts-with test. The ": " belongs to the prefix: without it, an error about
        // Objectable.mention_attributes would pass for one about Objectable.mention. What follows
        // the prefix is left open, as the wording depends on the kind.
        QVERIFY2(message.rfind(where + ": ", 0) == 0, message.c_str());
    }
}

// Derives all its cases from one full example and the record's own schema. It first checks the
// untouched example, then goes through the fields and changes one key at a time: absent, null, and
// each value of a wrong type. The field's Absent setting decides whether a missing key is an error
// or what the record writes back for it. R needs a default constructor, fromJson, toJson and a
// static schema().
template <class R>
void checkRecord(const Json& wire) {
    const auto& schema = R::schema();
    const std::string name = schema.name();

    // Dumped text is compared rather than the Json values, because the library treats 0 and 0.0 as
    // equal while their text differs. As QString, both sides are also printed when they do not
    // match.
    QCOMPARE(toQt(R::fromJson(wire).toJson().dump()), toQt(wire.dump()));
    QCOMPARE(wire.size(), schema.fields().size());  // the example names every key
    // An array in place of the whole object has no key to blame, so the error must start with the
    // record's name alone, as in "User: ".
    refused<R>(Json::array(), name);
    // A failure inside refused() has ended that call but not this one, so it has to be looked up
    // before going on.
    if (QTest::currentTestFailed())
        return;

    // What a freshly constructed record writes; it supplies the expected value for fields whose
    // absence falls back to a default.
    const Json defaults = R{}.toJson();
    for (const auto& field : schema.fields()) {
        const std::string key = field.key;
        // For the key user of GetProfileResponse this gives "GetProfileResponse.user", the prefix
        // the reader's errors are held to.
        const std::string where = name + '.' + key;
        // Together with the equal counts checked above, this means that the example and the schema
        // have the same keys, as long as the schema lists no key twice. It also guards the steps
        // below, which assume the key is there to be erased or replaced.
        QVERIFY2(wire.contains(key), where.c_str());

        // Each case starts from a fresh copy of the example and alters one key. Everything else
        // stays valid, so a refusal can be traced to this key.
        Json absent = wire;
        absent.erase(key);
        Json null = wire;
        null[key] = nullptr;
        // A required key must be refused in both forms, missing and null, with the same prefix.
        if (field.absent == Absent::refused) {
            refused<R>(absent, where);
            refused<R>(null, where);
        } else {
            Json expected = wire;
            // The expected output starts as the full example and then differs in this key
            // according to the field's setting. The absent and the null input must both lead to
            // it.
            switch (field.absent) {
                case Absent::null:
                    // The key is still written, with null as its value.
                    expected[key] = nullptr;
                    break;
                case Absent::omitted:
                    // The key is left out on writing too, even if it came in as null.
                    expected.erase(key);
                    break;
                case Absent::defaulted:
                    // The lookup is on a const object, where the JSON library does not allow a
                    // missing key. A field with this setting must therefore be one that a
                    // default-constructed record writes.
                    expected[key] = defaults[key];
                    break;
                // An ignored field gets here and leaves the expected text unchanged. The record
                // must then write the example's value although the input did not hold it, so the
                // example has to show the value the record writes by itself.
                default:
                    break;
            }
            QCOMPARE(toQt(R::fromJson(absent).toJson().dump()), toQt(expected.dump()));
            QCOMPARE(toQt(R::fromJson(null).toJson().dump()), toQt(expected.dump()));
        }
        // The value of an ignored field is not checked for its type, so there is nothing to
        // refuse. Skipping the failure check below loses nothing, because this field made no
        // refused() call and a failed QCOMPARE above has already returned.
        if (field.absent == Absent::ignored)
            continue;
        for (const Json& value : wrongValues(field.kind, field.itemKind)) {
            Json wrong = wire;
            wrong[key] = value;
            refused<R>(wrong, where);
        }
        // Stops at the first field with a failed refusal, so that its message is not followed by
        // those of later fields.
        if (QTest::currentTestFailed())
            return;
    }
}

using Check = void (*)(const Json&);

}  // namespace

// Lets a plain function pointer travel through the test data table. The macro specialises a Qt
// template and so has to stand at global scope, outside the unnamed namespace. The pointer hides
// the record type, which allows one column to hold the checks of all records.
Q_DECLARE_METATYPE(Check)

class WireRecordsTest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest runs this before everyRecord, because of the _data suffix, and then calls everyRecord
    // once for each row. A new record needs two things: an entry in examples() and a row here
    // under the same name.
    void everyRecord_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<Check>("check");
        // The name serves both as the row's tag, by which a single record can be run, and as the
        // key of its example.
        const auto row = [](const char* name, Check check) {
            QTest::newRow(name) << QString::fromLatin1(name) << check;
        };
        row("Custom", &checkRecord<Custom>);
        row("User", &checkRecord<User>);
        row("Mentions", &checkRecord<Mentions>);
        row("MentionsAttributes", &checkRecord<MentionsAttributes>);
        row("MentionMessage", &checkRecord<MentionMessage>);
        row("PriorityMessage", &checkRecord<PriorityMessage>);
        row("AcknowledgeMessage", &checkRecord<AcknowledgeMessage>);
        // These three are instances of one template, and their example names are not type names.
        // That does no harm, as checkRecord takes the name it expects in errors from the schema
        // and not from the row.
        row("MentionRaw", &checkRecord<RequestRaw<MentionMessage>>);
        row("PriorityRaw", &checkRecord<RequestRaw<PriorityMessage>>);
        row("AcknowledgeRaw", &checkRecord<RequestRaw<AcknowledgeMessage>>);
        row("NotifMention", &checkRecord<NotifMention>);
        row("NotifPriority", &checkRecord<NotifPriority>);
        row("NotifAcknowledge", &checkRecord<NotifAcknowledge>);
        row("Mention", &checkRecord<Mention>);
        row("TaskActivityUser", &checkRecord<TaskActivityUser>);
        row("Objectable", &checkRecord<Objectable>);
        row("Parentable", &checkRecord<Parentable>);
        // Its example embeds TaskActivityUser twice as well as Objectable and Parentable. Their
        // keys are not varied here, since checkRecord changes the top level alone; the rows above
        // do that for each of them.
        row("NotifProject", &checkRecord<NotifProject>);
        row("PubnubCustom", &checkRecord<PubnubCustom>);
        row("PubnubObject", &checkRecord<PubnubObject>);
        row("SigninUser", &checkRecord<SigninUser>);
        row("SigninMessage", &checkRecord<SigninMessage>);
        row("SigninResponse", &checkRecord<SigninResponse>);
        row("Organization", &checkRecord<Organization>);
        // Despite the plural this is a single record, with fewer keys than Organization: it has
        // none of the billing ones, for example. GetWorkspaceResponse holds a list of it.
        row("Organizations", &checkRecord<Organizations>);
        row("SelectWorkspaceResponse", &checkRecord<SelectWorkspaceResponse>);
        row("GetWorkspaceResponse", &checkRecord<GetWorkspaceResponse>);
        row("ProfileGroup", &checkRecord<ProfileGroup>);
        row("ProfileUser", &checkRecord<ProfileUser>);
        row("GetProfileResponse", &checkRecord<GetProfileResponse>);
        row("CheckUpdateResponse", &checkRecord<CheckUpdateResponse>);
        row("LogoutResponse", &checkRecord<LogoutResponse>);
        row("CountUnreadResponse", &checkRecord<CountUnreadResponse>);
        row("ReadNotifProjectResponse", &checkRecord<ReadNotifProjectResponse>);
        row("Fields", &checkRecord<Fields>);
        row("PresignResponse", &checkRecord<PresignResponse>);
        row("FileUpload", &checkRecord<FileUpload>);
        row("UploadParams", &checkRecord<UploadParams>);
        row("PresignParams", &checkRecord<PresignParams>);
        row("CountUnreadParams", &checkRecord<CountUnreadParams>);
        row("NotifPageParams", &checkRecord<NotifPageParams>);
        row("ReadChatNotifParams", &checkRecord<ReadChatNotifParams>);
        row("ReadNotifProjectParams", &checkRecord<ReadNotifProjectParams>);
        // The example is {}, so the loop over the fields has no turn. What remains is the round
        // trip, a key count of zero and the refusal of an array.
        row("GetProfileParams", &checkRecord<GetProfileParams>);
        row("GetWorkspaceParams", &checkRecord<GetWorkspaceParams>);
        row("SelectWorkspaceParams", &checkRecord<SelectWorkspaceParams>);
        row("SigninParams", &checkRecord<SigninParams>);
        row("SigninGoogleParams", &checkRecord<SigninGoogleParams>);
        row("SigninAppleParams", &checkRecord<SigninAppleParams>);
        row("AttachmentAttr", &checkRecord<AttachmentAttr>);
        row("Attachments", &checkRecord<Attachments>);
        row("File", &checkRecord<File>);
        // Message and Task both have a key attachments_attributes, but with different items:
        // Attachments here, with display_name and code, and the smaller AttachmentAttr in Task.
        row("Message", &checkRecord<Message>);
        row("SenderCustom", &checkRecord<SenderCustom>);
        row("SenderUser", &checkRecord<SenderUser>);
        row("Task", &checkRecord<Task>);
        row("Channel", &checkRecord<Channel>);
        row("ChannelUser", &checkRecord<ChannelUser>);
        row("ChannelUserCustom", &checkRecord<ChannelUserCustom>);
        row("Collaborators", &checkRecord<Collaborators>);
        row("Conversations", &checkRecord<Conversations>);
        row("Creator", &checkRecord<Creator>);
        // The deepest chain of this group runs through here: Channel holds a CustomChannel, which
        // holds a Creator and a ChannelUser, and both hold a ChannelUserCustom. A change to that
        // last example alters the input of all these rows.
        row("CustomChannel", &checkRecord<CustomChannel>);
        row("ProjectCollaborators", &checkRecord<ProjectCollaborators>);
        row("Projects", &checkRecord<Projects>);
        row("Sections", &checkRecord<Sections>);
    }

    void everyRecord() {
        QFETCH(QString, example);
        QFETCH(Check, check);
        // A row without an example would otherwise expand to an empty text and end in a parse
        // exception that does not tell the cause.
        QVERIFY(examples().contains(example));
        check(Json::parse(toStd(expand(example))));
    }

    // "LOST" is text, so it has the right JSON type and must be refused for its value. checkRecord
    // cannot cover this, because it replaces values by ones of another type.
    void storedUploadOfUnknownStatusIsRefused() {
        Json stored = Json::parse(toStd(expand("FileUpload")));
        stored["uploadStatus"] = "LOST";
        refused<FileUpload>(stored, "FileUpload.uploadStatus");
    }

    // An error deep inside a response must tell the way down to the key. Each record on the way
    // puts its own "Record.key: " in front of the message of the one below it.
    void nestedErrorsNameTheWholePath() {
        Json wire = Json::parse(toStd(expand("GetProfileResponse")));
        // Goes from the user to its first group and turns the count 9 into text. The steps must
        // exist in the example: on a non-const Json, [] creates a missing one silently, and the
        // test would then read a different input.
        wire["user"]["groups"][0]["user_count"] = "nine";
        try {
            GetProfileResponse::fromJson(wire);
            QFAIL("accepted");
        } catch (const std::invalid_argument& error) {
            // The whole message is compared, unlike in refused(), which looks at its beginning and
            // would accept any text after "GetProfileResponse.user: ". The position in the list is
            // not part of the path.
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("GetProfileResponse.user: ProfileUser.groups: "
                                    "ProfileGroup.user_count: expected an integer"));
        }
    }
};

// The .moc include below it is needed because the Q_OBJECT class is defined in a .cpp file, and it
// has to come after that class.
QTEST_MAIN(WireRecordsTest)
#include "wire_records_test.moc"
