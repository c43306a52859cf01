// Sharing end to end against the stand-in service: the conversation, project and section
// lists, the encrypted send, task creation, and the share panel of a file tab.
#include <QAccessible>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include "app/core/widget/chip.h"
#include "app/core/widget/list_column.h"
#include "app/core/widget/paged_list.h"
#include "app/core/widget/search_field.h"
#include "app/core/widget/tap_row.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/channel_controller.h"
#include "app/modules/channel/controllers/conversation_rules.h"
#include "app/modules/channel/views/channel_view.h"
#include "app/modules/channel/widget/channel_list.h"
#include "app/modules/channel/widget/item_chat.h"
#include "app/modules/channel/widget/modal_channel.h"
#include "app/modules/channel/widget/send_file_button.h"
#include "app/modules/channel/widget/share_button.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/widget/tab_files_section.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "app/modules/project/controllers/project_controller.h"
#include "app/modules/project/controllers/section_controller.h"
#include "app/modules/project/views/create_task_view.h"
#include "app/modules/project/views/project_view.h"
#include "app/modules/project/views/section_view.h"
#include "app/modules/project/widget/modal_create_task.h"
#include "app/modules/project/widget/modal_project.h"
#include "app/modules/project/widget/modal_select_project.h"
#include "app/routes/app_pages.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "share_fixture.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::ShareFixture;

namespace {

constexpr int kTimeoutMs = 20000;

// Searches the full list, not the filtered one, so an active search does not hide a channel. The
// result is the list's own record, which tests compare by identity; an unknown id gives null.
ChannelRef channelWithId(const ChannelController& controller, const QString& id) {
    for (const ChannelRef& channel : controller.allChannels()) {
        if (channel->id == id) {
            return channel;
        }
    }
    return nullptr;
}

// Runs the load, then keeps the event loop going until paging stops reporting a load. The load
// must set isLoading before it returns, or the wait ends at once. A timeout records the failure
// and returns from this helper, not from the calling test.
template <class Controller>
void loadAndWait(Controller& controller, const std::function<void()>& load) {
    load();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.paging().isLoading(), kTimeoutMs);
}

// A project record with id and name set and the rest left at its defaults, for tests that set the
// choice directly instead of going through a picker.
Projects project(const QString& id, const QString& name) {
    Projects record;
    record.id = id;
    record.name = name;
    return record;
}

// The same for a section. Its projectId is left unset, so the record does not name a parent
// project.
Sections section(const QString& id, const QString& name) {
    Sections record;
    record.id = id;
    record.name = name;
    return record;
}

// Presses a button the way assistive technology does.
void pressAccessibly(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // QVERIFY returns here when the widget offers no actions, so the press below does not run on a
    // null interface.
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(150);  // a button's accessible press animates its click: it lands 100 ms later
}

// An open picker as the keyboard meets it: its search field over its list.
struct OpenPicker {
    // Null members mean that the picker did not open; the keyboard test checks all three before
    // using them.
    QDialog* dialog = nullptr;
    QLineEdit* search = nullptr;
    PagedList* list = nullptr;
};
using OpenPickerFrom = std::function<OpenPicker(ShareButton&)>;

// Presses a key where the keyboard focus is.
void press(int key) {
    // The key goes to whichever widget has the focus, not to a named target, so a step also tests
    // where the step before it left the focus.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key));
}

// Finds the row that itself holds the focus; a focused child inside a row does not count. Null
// means the focus is elsewhere, so a comparison with a real row fails.
QWidget* focusedRow(PagedList* list) {
    for (int i = 0; i < list->column()->rowCount(); ++i) {
        if (list->column()->row(i)->hasFocus()) {
            return list->column()->row(i);
        }
    }
    return nullptr;
}

// Keeps the order of the JSON array, so that QCOMPARE on the result checks order as well as
// content.
QStringList texts(const Json& array) {
    QStringList list;
    for (const Json& item : array) {
        list << toQt(item.get<std::string>());
    }
    return list;
}

}  // namespace

// Lets a std::function be a column of a QTest data table, which stores its cells by meta type.
Q_DECLARE_METATYPE(OpenPickerFrom)

class ShareFlowTest : public QObject {
    Q_OBJECT

  private:
    // Shared by the test functions: the process starts once in initTestCase, and newSession puts
    // its state back for a test that talks to the service.
    ShareFixture fixture_;

    // Adds method and path to a copy of a partial rule, so that data rows state just the answer
    // they want.
    void conversationFault(const Json& rule) {
        Json fault = rule;
        fault["method"] = "GET";
        // The double slash belongs to the path as the app sends it; the log filters in this class
        // find the requests by the same prefix.
        fault["path"] = "^//api/v3/members/channels";
        QVERIFY(fixture_.standin().addFault(fault) > 0);
    }

  private slots:
    // Runs once before the tests. If it fails, QtTest does not run the test functions, so none of
    // them meets a fixture without a ready process.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture_.start(&error), qPrintable(error));
    }

    // QtTest calls this before each test function and each data row. A rule left over from one
    // row, such as a drop with tries remaining, therefore cannot reach the next.
    void init() { fixture_.standin().clearFaults(); }

    // Follows one controller through first load, repeated calls, search and refresh. The 22 is the
    // number of conversations in the seed state.
    void conversationsLoadOnceAndSearch() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto controller = findController<ChannelController>();
        loadAndWait(*controller, [&] { controller->getChannelList(); });
        QCOMPARE(int(controller->allChannels().size()), 22);
        QCOMPARE(int(controller->channelList().size()), 22);
        QVERIFY(controller->paging().isLastPage());
        // The loaded answer is also written to the storage box, with the list under its data key.
        const auto cached = StorageBox::open().read(QStringLiteral("channels"));
        QVERIFY(cached && (*cached)["data"].size() == 22);

        // Loaded lists are not asked for again; a next page does nothing.
        controller->getChannelList();
        controller->onLoadNextPage();
        // Nothing signals a request that was not sent, so a stray one gets 200 ms to reach the log
        // before the count.
        QTest::qWait(200);
        const auto requests = fixture_.requests("GET", QStringLiteral("//api/v3/members/channels"));
        QCOMPARE(int(requests.size()), 1);
        // The raw query is compared: the conversation list sends start_date with an equals sign
        // and no value, while the project list sends the bare name.
        QCOMPARE(requests[0]["query_string"], Json("start_date="));

        // Upper case against mixed-case names: "AN" must find "Anna Berg", while "Design" holds no
        // "an" in either case.
        controller->search(QStringLiteral("AN"));
        QStringList shown;
        for (const ChannelRef& channel : controller->channelList()) {
            shown << ConversationRules::name(*channel);
        }
        QVERIFY(shown.contains(QStringLiteral("Anna Berg")));
        QVERIFY(!shown.contains(QStringLiteral("Design")));
        // Works out the match independently of the controller: the channel name or the target
        // user's name contains "an". The steps down to that second name are optional, so a channel
        // without a target user is judged by its channel name alone.
        for (const ChannelRef& channel : controller->allChannels()) {
            const bool matches =
                channel->channelName.contains(QStringLiteral("an"), Qt::CaseInsensitive) ||
                (channel->custom && channel->custom->targetUser && channel->custom->targetUser->name &&
                 channel->custom->targetUser->name->contains(QStringLiteral("an"), Qt::CaseInsensitive));
            // Counting gives more than a membership check: a match must appear exactly once, so a
            // duplicate in the filtered list fails too.
            QCOMPARE(std::count(controller->channelList().begin(), controller->channelList().end(), channel),
                     matches ? 1 : 0);
        }
        controller->search(QString());
        QCOMPARE(int(controller->channelList().size()), 22);

        // A refresh makes new records: an earlier selection keeps the old one.
        const ChannelRef before = channelWithId(*controller, QStringLiteral("group-grp-0001"));
        // Selection goes by record and not by id. After the refresh the same id belongs to a new
        // record, which therefore counts as unselected.
        controller->setChannelSelected(before);
        loadAndWait(*controller, [&] { controller->onRefreshPage(); });
        const ChannelRef after = channelWithId(*controller, QStringLiteral("group-grp-0001"));
        QVERIFY(after && after != before);
        QVERIFY(controller->isSelected(before));
        QVERIFY(!controller->isSelected(after));
    }

    // The rules replace the answer to a refresh that follows a good load. One wrong field in a
    // single record is enough to refuse the whole answer.
    void badConversationAnswers_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("fails");
        QTest::newRow("missing channel_name")
            << R"({"status":200,"body":{"data":[{"id":"group-1"}]}})" << true;
        QTest::newRow("id of the wrong type")
            << R"({"status":200,"body":{"data":[{"id":5,"channel_name":"x"}]}})" << true;
        QTest::newRow("null name")
            << R"({"status":200,"body":{"data":[{"id":"single-1","channel_name":null}]}})" << true;
        QTest::newRow("custom of the wrong type")
            << R"({"status":200,"body":{"data":[{"id":"single-1","channel_name":"a","custom":[]}]}})" << true;
        QTest::newRow("data not a list") << R"({"status":200,"body":{"data":"nope"}})" << true;
        QTest::newRow("not JSON") << R"({"status":200,"body":"<html>"})" << true;
        QTest::newRow("service unavailable")
            << R"({"status":503,"body":{"statusCode":503,"status":"error","message":"down"}})" << true;
        // The count covers Qt's own resends of a dropped request; with a single drop a resend
        // could succeed and hide the failure.
        QTest::newRow("connection dropped") << R"({"drop":true,"times":3})" << true;
        QTest::newRow("no data: an empty, complete list") << R"({"status":200,"body":{}})" << false;
    }
    void badConversationAnswers() {
        QFETCH(QString, rule);
        QFETCH(bool, fails);
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto controller = findController<ChannelController>();
        loadAndWait(*controller, [&] { controller->getChannelList(); });
        QCOMPARE(int(controller->channelList().size()), 22);

        // The rule goes in after the first load, so 22 good conversations are on show when the bad
        // answer comes and a kept list can be told from an emptied one.
        conversationFault(Json::parse(toStd(rule)));
        QSignalSpy errors(controller.get(), &BaseController::errorMessageChanged);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        loadAndWait(*controller, [&] { controller->onRefreshPage(); });
        if (fails) {
            // A failure may surface as the controller's error message or as a notice, so both are
            // counted and one of either is enough.
            QVERIFY(errors.count() + notices.count() > 0);
            // What was shown stays, and the next try asks again.
            QCOMPARE(int(controller->channelList().size()), 22);
            // A complete list is not asked for again, so a failed refresh must leave the last-page
            // mark down for the retry below to send a request.
            QVERIFY(!controller->paging().isLastPage());
            // Qt may not have resent a dropped request as often as the rule allows.
            fixture_.standin().clearFaults();
            loadAndWait(*controller, [&] { controller->getChannelList(); });
            QCOMPARE(int(controller->channelList().size()), 22);
            QVERIFY(controller->paging().isLastPage());
        } else {
            QCOMPARE(errors.count(), 0);
            // A body without data is a valid answer: the 22 conversations shown before give way to
            // an empty list that counts as complete.
            QVERIFY(controller->channelList().empty());
            QVERIFY(controller->paging().isLastPage());
        }
    }

    // An answer that arrives after a refresh asked again is not shown.
    void staleConversationAnswerDropped() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        // With a delay of 1500 ms the first request is still unanswered when the refresh sends its
        // own about 200 ms later, so the two overlap.
        conversationFault(Json{{"delay_ms", 1500}});
        auto controller = findController<ChannelController>();
        controller->getChannelList();
        QTest::qWait(200);
        controller->onRefreshPage();
        QTRY_COMPARE_WITH_TIMEOUT(int(controller->channelList().size()), 22, kTimeoutMs);
        // The identity of the first record marks the accepted answer. Another answer would build
        // new records, so the pointer would change even if the contents were equal.
        const ChannelRef fresh = controller->channelList().front();
        QSignalSpy changes(controller.get(), &ChannelController::listChanged);
        // Both requests must be in the log; otherwise the checks below would pass merely because
        // there was no second answer to drop.
        QTRY_COMPARE_WITH_TIMEOUT(int(fixture_.requests("GET", "//api/v3/members/channels").size()), 2,
                                  kTimeoutMs);
        // Longer than the 1500 ms delay, so a late answer has had time to arrive and to fire
        // listChanged.
        QTest::qWait(1800);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(controller->channelList().front(), fresh);
        QCOMPARE(int(controller->allChannels().size()), 22);
    }

    // Every message decrypts, through both layers, on the service's side; ids in selection order.
    void sendDeliversDecryptableMessages() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto controller = findController<ChannelController>();
        loadAndWait(*controller, [&] { controller->getChannelList(); });
        // A single chat is chosen first and a group second. The request must keep that order and
        // drop the kind prefix, so single-usr-0002 goes out as usr-0002.
        controller->setChannelSelected(channelWithId(*controller, QStringLiteral("single-usr-0002")));
        controller->setChannelSelected(channelWithId(*controller, QStringLiteral("group-grp-0007")));
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        // waitFor runs the event loop until the coroutine ends and returns its result. Names and
        // keys pair up by position: report.pdf goes with k1 and clip.MOV with k2.
        QVERIFY(QCoro::waitFor(controller->encryptMessage(
            {QStringLiteral("report.pdf"), QStringLiteral("clip.MOV")}, {QStringLiteral("k1"), QStringLiteral("k2")})));

        const auto sends = fixture_.requests("POST", QStringLiteral("//api/v2/chats/multiple"));
        QCOMPARE(int(sends.size()), 1);
        QCOMPARE(texts(sends[0]["body"]["conversation_ids"]),
                 (QStringList{QStringLiteral("usr-0002"), QStringLiteral("grp-0007")}));
        const Json& opened = sends[0]["chat_messages"];
        QCOMPARE(int(opened.size()), 2);
        QCOMPARE(opened[0]["type"], Json("file"));
        QCOMPARE(opened[0]["attachments_attributes"][0]["file_id"], Json("k1"));
        // The chat sends clip.MOV as type image, whereas a task attachment named clip.mp4 has type
        // video. The upper-case extension must not turn it into a plain file.
        QCOMPARE(opened[1]["type"], Json("image"));
        QCOMPARE(opened[1]["attachments_attributes"][0]["display_name"], Json("clip.MOV"));
        QCOMPARE(opened[0]["user"]["id"], Json("usr-0001"));
        // Two files to two conversations are stored as 2 x 2 = 4 messages, although a single
        // request carried them.
        QCOMPARE(int(fixture_.recorded(QStringLiteral("messages")).size()), 4);

        // A successful send empties the selection, which is why the next send below has to choose
        // a conversation again.
        QVERIFY(controller->channelSelected().empty());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("Success"));
        QCOMPARE(notices[0][1].toString(), QStringLiteral("Send Message Success"));

        // No files: the request still goes out, with no message.
        controller->setChannelSelected(channelWithId(*controller, QStringLiteral("group-grp-0001")));
        QVERIFY(QCoro::waitFor(controller->encryptMessage({}, {})));
        const auto second = fixture_.requests("POST", QStringLiteral("//api/v2/chats/multiple"));
        QCOMPARE(int(second.size()), 2);
        // The messages key is present with an empty array rather than left out.
        QCOMPARE(second[1]["body"]["messages"], Json::array());
    }

    // The rules leave out method and path, which the test adds. They cover a service error, a
    // refusal of the request and a connection that gives no answer.
    void failedSendKeepsSelection_data() {
        QTest::addColumn<QString>("rule");
        QTest::newRow("service unavailable")
            << R"({"status":503,"body":{"statusCode":503,"status":"error","message":"down"}})";
        QTest::newRow("refused") << R"({"status":422,"body":{"statusCode":422,"status":"error","message":"no"}})";
        QTest::newRow("connection dropped") << R"({"drop":true,"times":3})";
    }
    void failedSendKeepsSelection() {
        QFETCH(QString, rule);
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto controller = findController<ChannelController>();
        loadAndWait(*controller, [&] { controller->getChannelList(); });
        controller->setChannelSelected(channelWithId(*controller, QStringLiteral("single-usr-0003")));
        Json fault = Json::parse(toStd(rule));
        fault["method"] = "POST";
        fault["path"] = "^//api/v2/chats/multiple$";
        QVERIFY(fixture_.standin().addFault(fault) > 0);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        QVERIFY(!QCoro::waitFor(controller->encryptMessage({QStringLiteral("a.png")}, {QStringLiteral("k")})));
        QCOMPARE(int(controller->channelSelected().size()), 1);
        // The number and wording of failure notices are left open; what is ruled out is a notice
        // titled Success.
        for (const auto& notice : notices) {
            QVERIFY(notice[0].toString() != QLatin1String("Success"));
        }
        // Nothing may be stored by a failed send, or a retry with the kept selection would deliver
        // the message twice.
        QVERIFY(fixture_.recorded(QStringLiteral("messages")).empty());
    }

    void projectsAndSections() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        // findController is enough for the channel and task controllers once a session exists;
        // this one may still need registering.
        auto projects = findOrRegisterController<ProjectController>();
        loadAndWait(*projects, [&] { projects->getProjectList(); });
        QCOMPARE(int(projects->projectList().size()), 6);
        const auto listRequests = fixture_.requests("GET", QStringLiteral("//api/v3/projects"));
        QCOMPARE(listRequests[0]["query_string"], Json("start_date"));
        QVERIFY(StorageBox::open().read(QStringLiteral("projects")));
        projects->search(QStringLiteral("ALP"));
        QStringList names;
        for (const Projects& item : projects->projectList()) {
            names << item.name;
        }
        // The ordered lists are compared, so besides the two matches out of six projects their
        // order counts as well.
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha Launch"), QStringLiteral("Alpine Retreat")}));

        // A later project's sections replace an earlier project's answer still on its way.
        auto sections = findOrRegisterController<SectionController>();
        // The first project's sections are held back for 1200 ms and the second project is asked
        // about 100 ms after it, so the older answer is the one that comes last.
        QVERIFY(fixture_.standin().addFault(
                    Json{{"method", "GET"}, {"path", "^//api/v3/projects/prj-0001/sections"}, {"delay_ms", 1200}}) > 0);
        sections->getSectionListModal(QStringLiteral("prj-0001"));
        QTest::qWait(100);
        sections->getSectionListModal(QStringLiteral("prj-0002"));
        QTRY_VERIFY_WITH_TIMEOUT(!sections->sectionList().empty(), kTimeoutMs);
        // Outlasts the 1200 ms delay, so the older answer gets its chance to overwrite the list
        // before the records are checked.
        QTest::qWait(1500);
        for (const Sections& item : sections->sectionList()) {
            // A section without a project id reads as an empty string and fails the comparison
            // instead of slipping through.
            QCOMPARE(item.projectId.value_or(QString()), QStringLiteral("prj-0002"));
        }
        const auto sectionRequests = fixture_.requests("GET", QStringLiteral("//api/v3/projects/prj-0002/sections"));
        // The project id is sent twice, once in the path and once as projectId in the query.
        QCOMPARE(sectionRequests[0]["query"]["projectId"], Json("prj-0002"));
    }

    // A count of -1 marks a body that must be refused. A missing projects key is no error but an
    // empty list, while one bad record refuses the whole answer.
    void badProjectAnswers_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("no projects key") << R"({})" << 0;
        QTest::newRow("project without a name") << R"({"projects":[{"id":"p"}]})" << -1;
        QTest::newRow("null name") << R"({"projects":[{"id":"p","name":null}]})" << -1;
        QTest::newRow("id of the wrong type") << R"({"projects":[{"id":3,"name":"n"}]})" << -1;
        QTest::newRow("list of the wrong type") << R"({"projects":{"id":"p"}})" << -1;
    }
    void badProjectAnswers() {
        QFETCH(QString, body);
        QFETCH(int, count);
        auto session = fixture_.newSession();
        QVERIFY(session);
        // The end anchor keeps the rule off the sections requests, whose path begins the same way.
        QVERIFY(fixture_.standin().addFault(Json{{"method", "GET"}, {"path", "^//api/v3/projects$"},
                                                 {"status", 200}, {"body", Json::parse(toStd(body))}}) > 0);
        auto projects = findOrRegisterController<ProjectController>();
        QSignalSpy errors(projects.get(), &BaseController::errorMessageChanged);
        loadAndWait(*projects, [&] { projects->getProjectList(); });
        if (count < 0) {
            QCOMPARE(errors.count(), 1);
            // The message has to say what could not be loaded, and the failed load must not be
            // marked complete, so that it can be tried again.
            QVERIFY(errors[0][0].toString().contains(QStringLiteral("project list")));
            QVERIFY(!projects->paging().isLastPage());
        } else {
            QCOMPARE(errors.count(), 0);
            QCOMPARE(int(projects->projectList().size()), count);
            QVERIFY(projects->paging().isLastPage());
        }
    }

    // An empty warning means that the task is created. The rows fix the order of the checks: the
    // title is reported before the project and the project before the section, whatever else is
    // missing.
    void taskValidation_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("sectionId");
        QTest::addColumn<QString>("warning");
        QTest::newRow("nothing") << "" << "" << "" << "Task Title Required!";
        QTest::newRow("title only") << "Fix login" << "" << "" << "Project Required!";
        QTest::newRow("no section") << "Fix login" << "prj-0001" << "" << "Section Required!";
        QTest::newRow("no title") << "" << "prj-0001" << "sec-0101" << "Task Title Required!";
        // The title is tested for being empty without trimming, so three spaces pass and are sent
        // unchanged as the name.
        QTest::newRow("spaces are a title") << "   " << "prj-0001" << "sec-0101" << "";
    }
    void taskValidation() {
        QFETCH(QString, title);
        QFETCH(QString, projectId);
        QFETCH(QString, sectionId);
        QFETCH(QString, warning);
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto task = findController<CreateTaskController>();
        task->setTitle(title);
        task->setDescription(QStringLiteral("Steps"));
        // An empty id skips the setter, which leaves the controller as the new session has it
        // instead of giving it an empty record.
        if (!projectId.isEmpty()) task->setProject(project(projectId, QStringLiteral("Website Redesign")));
        if (!sectionId.isEmpty()) task->setSection(section(sectionId, QStringLiteral("Backlog")));
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        const bool created = QCoro::waitFor(task->createTask(
            {QStringLiteral("scan.pdf"), QStringLiteral("clip.mp4")}, {QStringLiteral("k1"), QStringLiteral("k2")}));
        QCOMPARE(created, warning.isEmpty());
        // One notice for either outcome: with several fields missing, just the first one in the
        // order of the checks is named.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][0].toString(), warning.isEmpty() ? QStringLiteral("Success") : QStringLiteral("Warning"));
        QCOMPARE(notices[0][1].toString(), warning.isEmpty() ? QStringLiteral("Create Task Success") : warning);
        const Json tasks = fixture_.recorded(QStringLiteral("tasks"));
        QCOMPARE(int(tasks.size()), warning.isEmpty() ? 1 : 0);
        if (warning.isEmpty()) {
            const auto posts = fixture_.requests("POST", QStringLiteral("//api/v3/tasks"));
            // Compared as text, so the order of the keys counts along with the values. The
            // attachment type follows from the file name: scan.pdf becomes docs and clip.mp4
            // becomes video.
            QCOMPARE(posts[0]["body"].dump(),
                     std::string(R"({"task":{"attachments_attributes":[)"
                                 R"({"file_id":"k1","attachment_type":"docs","filename":"scan.pdf"},)"
                                 R"({"file_id":"k2","attachment_type":"video","filename":"clip.mp4"}],)"
                                 R"("name":"   ","detail":"Steps","project_id":"prj-0001","section_id":"sec-0101"}})"));
            // Success clears the draft, so the next task starts empty.
            QVERIFY(task->getProjectId().isEmpty());
            QVERIFY(task->title().isEmpty());
        } else {
            // The draft stays as it was.
            QCOMPARE(task->title(), title);
            QCOMPARE(task->getProjectId(), projectId);
        }
    }

    // A conversation is enough on its own; without one, project, section and title are needed
    // together. A half-filled project does not stand in the way of a send to a conversation.
    void sharePanelAvailability_data() {
        QTest::addColumn<bool>("conversation");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("sectionName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("available");
        QTest::newRow("nothing chosen") << false << "" << "" << "" << false;
        QTest::newRow("a conversation only") << true << "" << "" << "" << true;
        QTest::newRow("project and section, no title") << false << "prj-0001" << "Backlog" << "" << false;
        QTest::newRow("project, section and title") << false << "prj-0001" << "Backlog" << "Fix" << true;
        QTest::newRow("project and title, no section") << false << "prj-0001" << "" << "Fix" << false;
        QTest::newRow("section and title, no project") << false << "" << "Backlog" << "Fix" << false;
        QTest::newRow("conversation and partial project") << true << "prj-0001" << "" << "" << true;
    }
    void sharePanelAvailability() {
        QFETCH(bool, conversation);
        QFETCH(QString, projectId);
        QFETCH(QString, sectionName);
        QFETCH(QString, title);
        QFETCH(bool, available);
        // Nothing is sent in this test, so a session without a service origin will do, and the
        // choices are set directly on the controllers.
        AppSession session;
        auto channels = findController<ChannelController>();
        auto task = findController<CreateTaskController>();
        // Built before the choices are made, so it has to follow the controllers' changes and not
        // just read them once.
        SendFileButton button({}, {}, {});
        // The title goes first because a title change alone does not make the button look again;
        // the project and section set after it do.
        task->setTitle(title);
        task->setProject(project(projectId, projectId.isEmpty() ? QString() : QStringLiteral("Site")));
        // The id is s1 even when the name is empty, so the rows without a section show that
        // availability goes by the section's name.
        task->setSection(section(QStringLiteral("s1"), sectionName));
        auto channel = std::make_shared<const Channel>(
            Channel::fromJson(Json::parse(R"({"id":"single-u1","channel_name":"x"})")));
        if (conversation) channels->setChannelSelected(channel);
        QCOMPARE(button.isAvailableToSend(), available);
        QCOMPARE(!button.isHidden(), available);
        if (conversation) {
            // Removing the last conversation looks again.
            channels->setChannelSelected(channel);
            // The expected value comes from the button's own rule, so this checks that its
            // visibility was brought up to date after the removal.
            QCOMPARE(!button.isHidden(), button.isAvailableToSend());
        }
    }

    // Typing a title alone does not look again; the next change of the choice does.
    void titleAloneDoesNotShowTheButton() {
        AppSession session;
        auto task = findController<CreateTaskController>();
        SendFileButton button({}, {}, {});
        task->setProject(project(QStringLiteral("prj-0001"), QStringLiteral("Site")));
        task->setSection(section(QStringLiteral("sec-0101"), QStringLiteral("Backlog")));
        // The title is still missing, so project and section do not show the button yet.
        QVERIFY(button.isHidden());
        task->setTitle(QStringLiteral("Fix login"));
        QVERIFY(button.isHidden());
        // Even an empty file list makes the button look again, and the title set before now
        // counts.
        button.setFiles({}, {});
        QVERIFY(!button.isHidden());

        // A share button built after the choice must take it from the controller. Its chip joins
        // project, section and title with slashes.
        ShareButton share;
        QVERIFY(share.projectChip());
        QCOMPARE(share.projectChip()->accessibleName(), QStringLiteral("Site / Backlog / Fix login"));
        // Closing the chip clears the draft in the controller, which in turn hides the separate
        // send button.
        share.projectChip()->closeButton()->click();
        QVERIFY(task->getProjectId().isEmpty());
        QVERIFY(task->title().isEmpty());
        QVERIFY(!share.projectChip());
        QVERIFY(button.isHidden());
    }

    // The member chooses conversations through the picker, by keyboard and accessible actions.
    void conversationPickerChooses() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        ShareButton share;
        share.resize(420, 600);
        share.show();
        // The picker is created as a descendant of the share button, which is how the lookups
        // below find it.
        pressAccessibly(share.channelBox());
        // The accessible press animates a click: it lands a moment later.
        QTRY_VERIFY(share.findChild<ModalChannel*>());
        auto* picker = share.findChild<ModalChannel*>();
        // The test does not call the controller to load; opening the picker has to fetch the 22
        // conversations.
        QTRY_COMPARE_WITH_TIMEOUT(picker->list()->column()->rowCount(), 22, kTimeoutMs);
        QTest::keyClicks(picker->searchField(), QStringLiteral("anna"));
        // The filter must act as the keys arrive, so the count of one is checked without a wait.
        QCOMPARE(picker->list()->column()->rowCount(), 1);
        auto* row = qobject_cast<ItemChat*>(picker->list()->column()->row(0));
        QVERIFY(row);
        QCOMPARE(row->accessibleName(), QStringLiteral("Anna Berg"));
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Space);
        QVERIFY(row->isChecked());
        QCOMPARE(share.channelChips().size(), 1);
        QCOMPARE(share.channelChips()[0]->text(), QStringLiteral("Anna Berg"));
        // The chip's close mark and the row's mark agree.
        share.channelChips()[0]->closeButton()->click();
        QVERIFY(!row->isChecked());
        // The row's mark must change at once, but the removal of the chip is given time to pass
        // through the event loop.
        QTRY_COMPARE(share.channelChips().size(), 0);
        // An accessible press on the row must choose it again just as Space did.
        pressAccessibly(row);
        QTRY_COMPARE(share.channelChips().size(), 1);
        picker->close();
    }

    // Each picker is a dialog of the window, modal to it and in the accessibility tree. From its
    // search field Down and Tab reach the rows, Down and Up move between them and Up from the
    // first returns to the field; Space or Enter chooses a row; Esc closes.
    void pickersWorkFromTheKeyboard_data() {
        // A row holds the function that opens its picker by keyboard, the key that chooses an
        // entry, and whether the dialog may stay open afterwards. An opener returns an empty
        // OpenPicker when it does not find its dialog or page.
        QTest::addColumn<OpenPickerFrom>("open");
        QTest::addColumn<int>("chooseKey");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("conversations") << OpenPickerFrom([](ShareButton& share) {
            share.channelBox()->setFocus();
            press(Qt::Key_Space);
            auto* picker = share.findChild<ModalChannel*>();
            return picker ? OpenPicker{picker, picker->searchField(), picker->list()} : OpenPicker{};
        }) << int(Qt::Key_Space) << true;
        QTest::newRow("projects") << OpenPickerFrom([](ShareButton& share) {
            share.projectBox()->setFocus();
            press(Qt::Key_Return);
            (void)QTest::qWaitFor([&] { return share.findChild<ModalProject*>() != nullptr; });
            auto* dialog = share.findChild<ModalProject*>();
            // The project dialog swaps pages inside itself. Without a chosen project it opens on
            // the project list, and the cast gives null if another page is showing.
            auto* page = dialog ? qobject_cast<ModalSelectProject*>(dialog->page()) : nullptr;
            return page ? OpenPicker{dialog, page->searchField(), page->list()} : OpenPicker{};
        }) << int(Qt::Key_Return) << true;
        QTest::newRow("sections") << OpenPickerFrom([](ShareButton& share) {
            // With a project already chosen, the same box opens the dialog directly on the page
            // that lists the sections, so this must come before the key press.
            findController<CreateTaskController>()->setProject(
                project(QStringLiteral("prj-0001"), QStringLiteral("Website")));
            share.projectBox()->setFocus();
            press(Qt::Key_Space);
            auto* dialog = share.findChild<ModalProject*>();
            auto* page = dialog ? qobject_cast<ModalCreateTask*>(dialog->page()) : nullptr;
            return page ? OpenPicker{dialog, page->searchField(), page->list()} : OpenPicker{};
        }) << int(Qt::Key_Space) << false;
    }
    void pickersWorkFromTheKeyboard() {
        QFETCH(OpenPickerFrom, open);
        QFETCH(int, chooseKey);
        QFETCH(bool, staysOpen);
        auto session = fixture_.newSession();
        QVERIFY(session);
        // A real top-level window around the share button gives the dialog something to be modal
        // to, as in the checks below.
        QWidget window;
        window.setWindowTitle(QStringLiteral("Tandrel"));
        auto* column = new QVBoxLayout(&window);
        auto* share = new ShareButton;
        column->addWidget(share);
        window.resize(450, 600);
        window.show();
        // press() relies on QApplication::focusWidget(), which needs an active window, so the test
        // activates this one and waits before sending keys.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const OpenPicker picker = open(*share);
        QVERIFY(picker.dialog && picker.search && picker.list);
        // Turns null when the dialog is deleted, so it can still be tested after the dialog has
        // closed.
        QPointer<QDialog> dialog(picker.dialog);
        QCOMPARE(dialog->windowType(), Qt::Dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(dialog->isWindow());
        // The dialog's parent may be a widget inside the window, so the comparison goes through
        // the parent's own window.
        QCOMPARE(dialog->parentWidget()->window(), &window);
        // Top-level windows appear as children of the application's accessible object, so that is
        // where assistive technology has to find the dialog.
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        bool listed = false;
        for (int i = 0; i < application->childCount(); ++i) {
            listed = listed || application->child(i)->object() == dialog;
        }
        QVERIFY(listed);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The moves below go between row 0 and row 1, so one row would not be enough.
        QTRY_VERIFY_WITH_TIMEOUT(picker.list->column()->rowCount() > 1, kTimeoutMs);
        // A list that fills its page asks for the next one; let it come before moving about.
        QTest::qWait(1500);
        ListColumn* rows = picker.list->column();

        picker.search->setFocus();
        press(Qt::Key_Down);
        QCOMPARE(focusedRow(picker.list), rows->row(0));
        press(Qt::Key_Down);
        QCOMPARE(focusedRow(picker.list), rows->row(1));
        // The first Up goes from row 1 to row 0, and the second leaves the rows for the search
        // field.
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QVERIFY(picker.search->hasFocus());
        press(Qt::Key_Tab);
        QCOMPARE(focusedRow(picker.list), rows->row(0));

        // Read before the choice, because choosing can change the page or close the dialog and
        // take the row with it.
        const QString name = rows->row(0)->accessibleName();
        press(chooseKey);
        if (staysOpen) {
            QTRY_VERIFY(share->channelChips().size() == 1 || share->projectChip());
            const QString chosen = share->projectChip() ? share->projectChip()->text()
                                                        : share->channelChips()[0]->text();
            // A prefix is enough, since a project's chip can go on with section and title after
            // the name.
            QVERIFY2(chosen.startsWith(name), qPrintable(chosen + " / " + name));
            if (dialog && dialog->isVisible()) {
                press(Qt::Key_Escape);
            }
        } else {
            // Choosing a section closes the dialog without Esc. The chip begins with the project,
            // so the section's name is looked for further inside the text.
            QTRY_VERIFY(share->projectChip());
            QVERIFY(share->projectChip()->text().contains(name));
        }
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // Closing must also delete the dialog, or closed pickers would pile up under the share
        // button.
        QTRY_VERIFY(!dialog);
    }

    // The member chooses a project, a title and a section through the picker, by keyboard and
    // accessible actions; going back from the sections keeps the choice.
    void projectPickerChooses() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        ShareButton share;
        share.resize(420, 600);
        share.show();
        pressAccessibly(share.projectBox());
        QTRY_VERIFY(share.findChild<ModalProject*>());
        auto* dialog = share.findChild<ModalProject*>();
        auto* projects = qobject_cast<ModalSelectProject*>(dialog->page());
        QVERIFY(projects);
        QTRY_COMPARE_WITH_TIMEOUT(projects->list()->column()->rowCount(), 6, kTimeoutMs);
        // "mobile" narrows the six projects to one, so row 0 is the Mobile App project that the
        // checks below expect as prj-0002.
        QTest::keyClicks(projects->searchField(), QStringLiteral("mobile"));
        QCOMPARE(projects->list()->column()->rowCount(), 1);
        pressAccessibly(projects->list()->column()->row(0));
        // Choosing a project swaps the page within the same dialog, so the page has to be fetched
        // again and the pointer to the project page is not used after this.
        QTRY_VERIFY(qobject_cast<ModalCreateTask*>(dialog->page()));
        auto* taskPage = qobject_cast<ModalCreateTask*>(dialog->page());
        // Typed before the wait for the sections, so their arrival must leave the title alone; the
        // chip below shows whether it did.
        QTest::keyClicks(taskPage->titleField(), QStringLiteral("Fix login"));
        QTRY_VERIFY_WITH_TIMEOUT(taskPage->list()->column()->rowCount() > 0, kTimeoutMs);
        auto* sectionRow = qobject_cast<TapRow*>(taskPage->list()->column()->row(0));
        QVERIFY(sectionRow);
        // Copied now, because the row goes away with the dialog while the name is still needed for
        // the later checks.
        const QString sectionName = sectionRow->accessibleName();
        QPointer<ModalProject> open(dialog);
        sectionRow->setFocus();
        QTest::keyClick(sectionRow, Qt::Key_Return);
        QTRY_VERIFY(!open || !open->isVisible());
        QTRY_VERIFY(share.projectChip());
        QCOMPARE(share.projectChip()->text(),
                 QStringLiteral("Mobile App / ") + sectionName + QStringLiteral(" / Fix login"));
        auto task = findController<CreateTaskController>();
        QCOMPARE(task->getProjectId(), QStringLiteral("prj-0002"));

        // With the choice already made, the box opens on the task page instead of the project
        // list, and the title field shows the title kept by the controller.
        pressAccessibly(share.projectBox());
        // The first dialog may still be waiting for its deletion, so the newest child is the one
        // to look at.
        QTRY_VERIFY(!share.findChildren<ModalProject*>().isEmpty() &&
                    share.findChildren<ModalProject*>().last()->isVisible());
        dialog = share.findChildren<ModalProject*>().last();
        taskPage = qobject_cast<ModalCreateTask*>(dialog->page());
        QVERIFY(taskPage);
        QCOMPARE(taskPage->titleField()->text(), QStringLiteral("Fix login"));
        // Going back changes the page that is shown but must not touch the draft; section and
        // title are read from the controller afterwards.
        pressAccessibly(taskPage->backButton());
        QTRY_VERIFY(qobject_cast<ModalSelectProject*>(dialog->page()));
        QCOMPARE(task->getSectionName(), sectionName);
        QCOMPARE(task->title(), QStringLiteral("Fix login"));
        dialog->close();
    }

    // The route screens: a task made on "/createTask" with choices from "/project" and
    // "/section", and the message text typed on "/channel".
    void routeScreens() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        Router& router = Router::instance();
        // The router is one shared instance, so it is emptied here and again at the end; pages
        // left over would otherwise reach into other tests.
        router.reset();
        router.setRoutes(AppPages::routes());
        const QStringList names{QStringLiteral("scan.pdf"), QStringLiteral("clip.mp4")};
        // The files arrive as route arguments, in two lists that pair up by position: scan.pdf
        // with k1 and clip.mp4 with k2.
        router.offAllNamed(QStringLiteral("/createTask"),
                           QVariantMap{{QStringLiteral("filenames"), names},
                                       {QStringLiteral("keys"), QStringList{QStringLiteral("k1"), QStringLiteral("k2")}}});
        QPointer<CreateTaskView> view = qobject_cast<CreateTaskView*>(router.currentPage());
        QVERIFY(view);
        QCOMPARE(view->projectRow()->accessibleName(), QStringLiteral("Projects: Select Project"));

        // Waits for the route, takes the list from its page and presses the first row with the
        // given name. An empty name takes the first row there is, and a name that matches no row
        // ends in QFAIL.
        auto pick = [&](const QString& route, const QString& rowName) {
            QTRY_COMPARE(router.currentRoute(), route);
            PagedList* list = route == QLatin1String("/project")
                                  ? qobject_cast<ProjectView*>(router.currentPage())->list()
                                  : qobject_cast<SectionView*>(router.currentPage())->list();
            QTRY_VERIFY_WITH_TIMEOUT(list->column()->rowCount() > 0, kTimeoutMs);
            for (int i = 0; i < list->column()->rowCount(); ++i) {
                auto* row = qobject_cast<TapRow*>(list->column()->row(i));
                if (rowName.isEmpty() || row->accessibleName() == rowName) {
                    pressAccessibly(row);
                    return;
                }
            }
            QFAIL("no such row");
        };
        pressAccessibly(view->projectRow());
        pick(QStringLiteral("/project"), QStringLiteral("Mobile App"));
        QTRY_COMPARE(router.currentRoute(), QStringLiteral("/createTask"));
        QCOMPARE(view->projectRow()->accessibleName(), QStringLiteral("Projects: Mobile App"));
        pressAccessibly(view->sectionRow());
        // The section page lists the sections of one project, so it has to receive the id of the
        // project picked before as its route argument.
        QTRY_COMPARE(router.currentArguments().toString(), QStringLiteral("prj-0002"));
        pick(QStringLiteral("/section"), QString());
        QTRY_COMPARE(router.currentRoute(), QStringLiteral("/createTask"));
        // The test takes whichever section comes first, so it checks that the placeholder has gone
        // and not for a certain name.
        QVERIFY(view->sectionRow()->accessibleName() != QStringLiteral("Sections: Select Section"));
        QTest::keyClicks(view->titleField(), QStringLiteral("From the page"));
        view->createButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(router.stackNames().isEmpty(), kTimeoutMs);
        const Json tasks = fixture_.recorded(QStringLiteral("tasks"));
        QCOMPARE(int(tasks.size()), 1);
        QCOMPARE(tasks[0]["name"], Json("From the page"));
        QCOMPARE(tasks[0]["project_id"], Json("prj-0002"));
        QCOMPARE(tasks[0]["attachments"].size(), std::size_t(2));

        router.toNamed(QStringLiteral("/channel"));
        auto* channelView = qobject_cast<ChannelView*>(router.currentPage());
        QVERIFY(channelView);
        QTRY_COMPARE_WITH_TIMEOUT(channelView->list()->column()->rowCount(), 22, kTimeoutMs);
        channelView->sendButton()->click();
        // Looked up after the press on send. What is typed here must reach messageText in the
        // controller and not stay in the widget.
        auto* field = channelView->findChild<QLineEdit*>();
        QVERIFY(field);
        QCOMPARE(field->accessibleName(), QStringLiteral("Add Message"));
        QTest::keyClicks(field, QStringLiteral("See attached"));
        QCOMPARE(findController<ChannelController>()->messageText(), QStringLiteral("See attached"));
        router.reset();
    }

    // chatFault is a partial rule for the chat request and is empty for plain success. The failing
    // rows break the chat alone, so they show a send of which one half succeeds.
    void sendFileFromTheTab_data() {
        QTest::addColumn<QString>("chatFault");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("every send succeeds") << "" << true;
        QTest::newRow("chat service unavailable")
            << R"({"status":503,"body":{"statusCode":503,"status":"error","message":"down"}})" << false;
        QTest::newRow("chat connection dropped") << R"({"drop":true,"times":3})" << false;
    }
    void sendFileFromTheTab() {
        QFETCH(QString, chatFault);
        QFETCH(bool, cleared);
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto files = findController<FileController>();
        // Two files are really uploaded first, because the keys they get are what the messages and
        // the task must carry.
        files->setFile(session->makeFile(QStringLiteral("report.pdf"), 2048), QStringLiteral("report.pdf"),
                       QStringLiteral("1"));
        files->setFile(session->makeFile(QStringLiteral("shot.png"), 4096), QStringLiteral("shot.png"),
                       QStringLiteral("2"));
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kTimeoutMs);
        // Kept for the comparisons below, since a successful send empties the controller's list.
        const QStringList keys = files->keys();

        TabFilesSection tab(TABS::UPLOAD);
        tab.resize(420, 900);
        tab.show();
        // The uploads are finished, so the panel must be on show; it has to hide again once the
        // files have been sent.
        QVERIFY(!tab.sharePanel()->isHidden());
        auto channels = findController<ChannelController>();
        loadAndWait(*channels, [&] { channels->getChannelList(); });
        channels->setChannelSelected(channelWithId(*channels, QStringLiteral("group-grp-0002")));
        channels->setChannelSelected(channelWithId(*channels, QStringLiteral("single-usr-0004")));
        QTRY_COMPARE(tab.shareButton()->channelChips().size(), 2);  // shown from the event loop
        auto task = findController<CreateTaskController>();
        task->setTitle(QStringLiteral("Fix login"));
        task->setProject(project(QStringLiteral("prj-0001"), QStringLiteral("Website Redesign")));
        task->setSection(section(QStringLiteral("sec-0102"), QStringLiteral("Doing")));
        QVERIFY(!chatFault.isEmpty() || fixture_.recorded(QStringLiteral("messages")).empty());
        // Every send answers late enough to be pressed again while it runs.
        Json fault = chatFault.isEmpty() ? Json::object() : Json::parse(toStd(chatFault));
        fault["method"] = "POST";
        fault["path"] = "^//api/v2/chats/multiple$";
        fault["delay_ms"] = 300;
        QVERIFY(fixture_.standin().addFault(fault) > 0);

        SendFileButton* send = tab.sendFileButton();
        QVERIFY(!send->isHidden());
        pressAccessibly(send->button());
        QTRY_VERIFY(send->isSending());
        // A second press while the first send runs does nothing.
        QVERIFY(!send->button()->isEnabled());
        // If this press got through, a second chat request would go out and the count of answered
        // sends below would be wrong.
        pressAccessibly(send->button());
        QTRY_VERIFY_WITH_TIMEOUT(!send->isSending(), kTimeoutMs);

        // Dropped attempts are logged with a mark and are left out here. That gives one answered
        // send for the success and 503 rows and none for the dropped connection, however often Qt
        // tried.
        int answered = 0;
        for (const Json& entry : fixture_.requests("POST", QStringLiteral("//api/v2/chats/multiple"))) {
            answered += entry.value("dropped", false) ? 0 : 1;
        }
        QCOMPARE(answered, chatFault.contains(QLatin1String("drop")) ? 0 : 1);
        const Json tasks = fixture_.recorded(QStringLiteral("tasks"));
        // The fault's path covers the chat alone, so the task is created in the failing rows too.
        QCOMPARE(int(tasks.size()), 1);
        QCOMPARE(tasks[0]["section_id"], Json("sec-0102"));
        QCOMPARE(tasks[0]["attachments"].size(), std::size_t(2));
        QCOMPARE(tasks[0]["attachments"][0]["file_id"], Json(toStd(keys[0])));
        QCOMPARE(tasks[0]["attachments"][1]["file_id"], Json(toStd(keys[1])));
        const Json messages = fixture_.recorded(QStringLiteral("messages"));
        if (cleared) {
            QCOMPARE(int(messages.size()), 4);
            // Both conversations must get both files, in the order of the uploaded keys.
            for (const char* conversation : {"grp-0002", "usr-0004"}) {
                QStringList sent;
                for (const Json& entry : messages) {
                    if (entry["conversation_id"] == conversation) {
                        sent << toQt(entry["message"]["attachments_attributes"][0]["file_id"].get<std::string>());
                    }
                }
                QCOMPARE(sent, keys);
            }
            QVERIFY(files->files().empty());
            // The entry in the storage box has to go together with the list in memory; after a
            // failed send both stay.
            QVERIFY(!StorageBox::open().read(QStringLiteral("UPLOAD")));
            QVERIFY(channels->channelSelected().empty());
        } else {
            QVERIFY(messages.empty());
            // The files and the conversations stay for another try.
            QCOMPARE(int(files->files().size()), 2);
            QCOMPARE(files->keys(), keys);
            QVERIFY(StorageBox::open().read(QStringLiteral("UPLOAD")));
            QCOMPARE(int(channels->channelSelected().size()), 2);
            QVERIFY(!send->isHidden());
            QVERIFY(send->button()->isEnabled());
            // The task was created; trying again sends only what failed.
            fixture_.standin().clearFaults();
            send->button()->click();
            QTRY_VERIFY_WITH_TIMEOUT(files->files().empty(), kTimeoutMs);
            // The failed attempt stored nothing, so these 4 messages, two files to two
            // conversations, come from the retry alone.
            QCOMPARE(int(fixture_.recorded(QStringLiteral("messages")).size()), 4);
            // Still one after the second press: a retry that repeated the task would make it two.
            QCOMPARE(int(fixture_.recorded(QStringLiteral("tasks")).size()), 1);
        }
        QTRY_VERIFY(tab.sharePanel()->isHidden());
    }

    // A file added while the send is on its way was not sent: it stays listed, unsent and
    // not counted as stored until its own upload ends.
    void fileAddedDuringASendStays() {
        auto session = fixture_.newSession();
        QVERIFY(session);
        auto files = findController<FileController>();
        files->setFile(session->makeFile(QStringLiteral("report.pdf"), 2048), QStringLiteral("report.pdf"),
                       QStringLiteral("1"));
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kTimeoutMs);
        // The key of the one file that was there when the send began, used below to tell it from
        // the late file.
        const QString sentKey = files->keys().at(0);
        TabFilesSection tab(TABS::UPLOAD);
        tab.show();
        auto channels = findController<ChannelController>();
        loadAndWait(*channels, [&] { channels->getChannelList(); });
        channels->setChannelSelected(channelWithId(*channels, QStringLiteral("group-grp-0002")));
        // The chat answers late; the added file's presign later still.
        QVERIFY(fixture_.standin().addFault(
                    Json{{"method", "POST"}, {"path", "^//api/v2/chats/multiple$"}, {"delay_ms", 600}}) > 0);
        // The send needs at least 600 ms and the late file's presign 2500 ms, which leaves roughly
        // 1900 ms in which the send has ended and the upload has not. The checks after the send
        // rely on that gap.
        QVERIFY(fixture_.standin().addFault(
                    Json{{"method", "GET"}, {"path", "^/presign"}, {"delay_ms", 2500}}) > 0);
        SendFileButton* send = tab.sendFileButton();
        QTRY_VERIFY(!send->isHidden());
        send->button()->click();
        // click() runs the button's handlers before it returns, so the send must already be under
        // way without a wait.
        QVERIFY(send->isSending());
        files->setFile(session->makeFile(QStringLiteral("late.pdf"), 1024), QStringLiteral("late.pdf"),
                       QStringLiteral("2"));
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!send->isSending(), kTimeoutMs);

        // Clearing after a send removes what was sent and not the whole list: report.pdf goes and
        // late.pdf stays.
        QCOMPARE(files->filenames(), QStringList{QStringLiteral("late.pdf")});
        QVERIFY(!files->files()[0].isFinished());
        QVERIFY(!files->isUploaded());
        // The list now holds an unfinished file, so there is nothing ready to share and the panel
        // hides.
        QVERIFY(tab.sharePanel()->isHidden());
        QVERIFY(StorageBox::open().read(QStringLiteral("UPLOAD")));
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kTimeoutMs);
        QVERIFY(files->files()[0].isFinished());
        // A different key shows that the late file was stored by its own upload and did not take
        // over the key of the sent one.
        QVERIFY(files->keys().at(0) != sentKey);
        const Json messages = fixture_.recorded(QStringLiteral("messages"));
        // One file to one conversation makes one message, and it must carry the first file's key
        // although another file was listed by the time the send ended.
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0]["message"]["attachments_attributes"].size(), std::size_t(1));
        QCOMPARE(messages[0]["message"]["attachments_attributes"][0]["file_id"], Json(toStd(sentKey)));
    }
};

// Provides main() with the application object that widgets need and runs the private slots as
// tests. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(ShareFlowTest)
#include "share_flow_test.moc"
