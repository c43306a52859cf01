// Every service answer through the same road as the network path: the body bytes are parsed as
// the HTTP client parses them, then read by the record of the endpoint the first byte picks, or
// mapped as an error answer. A record that reads must read back the same after its own toJson
// (what the box keeps is that form), and must print.
#include "app/data/model/response/check_update_response.h"
#include "app/data/model/response/count_unread_response.h"
#include "app/data/model/response/get_profile_response.h"
#include "app/data/model/response/get_workspace_response.h"
#include "app/data/model/response/logout_response.h"
#include "app/data/model/response/notif_list_response.h"
#include "app/data/model/response/presign_response.h"
#include "app/data/model/response/read_notif_project_response.h"
#include "app/data/model/response/select_workspace_response.h"
#include "app/data/model/response/signin_response.h"
#include "app/network/error_handlers.h"
#include "app/network/http_types.h"
#include "fuzz_support.h"

using namespace tandrel;

namespace {

template <class Record>
void roundTrip(const Json& body) {
    Json once;
    try {
        once = Record::fromJson(body).toJson();
    } catch (const std::invalid_argument&) {
        return;  // refused: the caller reports it
    }
    const Json twice = Record::fromJson(once).toJson();
    if (once != twice) {
        fuzz::fail("a record read back differently from its own JSON");
    }
    (void)once.dump();
}

template <class Item>
void feed(const Json& body, const char* itemKey, bool required) {
    try {
        for (const auto& item : NotifListResponse<Item>::fromJson(body, itemKey, required, 1).items) {
            roundTrip<Item>(item.toJson());
        }
    } catch (const std::invalid_argument&) {
    }
}

void errorAnswer(int status, const QByteArray& body) {
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    const HttpFailure failure(HttpFailure::Kind::badResponse, QStringLiteral("bad response"),
                              response);
    (void)handleDioError(failure);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    fuzz::Input input(data, size);
    const uint8_t which = input.byte();
    const uint8_t statusLow = input.byte();
    HttpResponse response;
    response.statusCode = 200;
    response.body = input.rest();
    const Json body = response.data();

    switch (which % 15) {
        case 0: roundTrip<SigninResponse>(body); break;
        case 1: roundTrip<GetWorkspaceResponse>(body); break;
        case 2: roundTrip<SelectWorkspaceResponse>(body); break;
        case 3: roundTrip<GetProfileResponse>(body); break;
        case 4: roundTrip<CheckUpdateResponse>(body); break;
        case 5: roundTrip<LogoutResponse>(body); break;
        case 6: roundTrip<PresignResponse>(body); break;
        case 7: roundTrip<CountUnreadResponse>(body); break;
        case 8: roundTrip<ReadNotifProjectResponse>(body); break;
        case 9: feed<NotifMention>(body, "data", false); break;
        case 10: feed<NotifProject>(body, "notifications", true); break;
        case 11: feed<NotifPriority>(body, "data", false); break;
        case 12: feed<NotifAcknowledge>(body, "data", false); break;
        default: errorAnswer(200 + (which % 4) * 100 + statusLow, response.body); break;
    }
    return 0;
}
