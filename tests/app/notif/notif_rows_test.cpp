// What the notification rows say: the task-activity sentences and boxes, the time texts in two
// time zones and the date patterns behind them, day headers, the badge rule, and rows made from incomplete records.
#include <QtTest>

#include "app/core/utils/date_format.h"
#include "app/modules/notif/widget/item_notif_chat.h"
#include "app/modules/notif/widget/item_notif_project.h"
#include "app/modules/notif/widget/notif_badge.h"
#include "app/modules/notif/widget/notif_time_text.h"

using namespace tandrel;

namespace {

// Means "no value" in both directions: activity() leaves such a field out of the record, and
// activitySentences() expects it where the content has no message box. A visible marker keeps that
// case apart from the empty string, which some rows expect as a box that is there but blank.
const QString kAbsent = QStringLiteral("<absent>");

// The sentence with its emphasised spans in brackets.
QString marked(const ContentTitle& title) {
    QString text;
    // Spans alternate, with the emphasised ones at even positions: "Member One", " assigned you a
    // task in ", "Website" becomes "[Member One] assigned you a task in [Website]".
    for (size_t i = 0; i < title.spans.size(); ++i) {
        const QString& span = title.spans[i];
        // An empty emphasised span gets no brackets, so a missing name adds nothing to the text.
        // This is why one expected sentence below holds two spaces in a row and another begins
        // with a space.
        text += (i % 2 == 0 && !span.isEmpty()) ? QLatin1Char('[') + span + QLatin1Char(']') : span;
    }
    return text;
}

// People, tasks and projects are all given as an object that holds just a name, such as {"name":
// "Website"}.
Json nameRecord(const QString& name) { return Json{{"name", toStd(name)}}; }

// A task activity; fields given as kAbsent are left out of the record.
NotifProject activity(const QString& code, const QString& title, const QString& body,
                      const QString& parent, const QString& object, const QString& sender,
                      const QString& user, const QString& createdAt = kAbsent) {
    // Starting from an empty object means that a call with every field absent still hands
    // fromJson() an object and not a null value.
    Json json = Json::object();
    // The test for absence is made on the plain text, while the value stored may be that text or a
    // name record built from it. The record is built before the call either way and dropped when
    // the field is absent.
    const auto put = [&json](const char* key, const QString& value, Json record) {
        if (value != kAbsent) {
            json[key] = std::move(record);
        }
    };
    put("created_at", createdAt, toStd(createdAt));
    put("activity", code, toStd(code));
    put("title", title, toStd(title));
    put("body", body, toStd(body));
    put("user", user, nameRecord(user));
    put("sender", sender, nameRecord(sender));
    put("objectable", object, nameRecord(object));
    put("parentable", parent, nameRecord(parent));
    // Going through fromJson() makes the rows below cover the reading of a record as well as the
    // wording made from it.
    return NotifProject::fromJson(json);
}

}  // namespace

// The slots come in pairs: QtTest runs a test once for each row that the function of the same name
// ending in _data adds, and QFETCH picks the columns by name. The texts are checked through the
// row classes, from JSON to finished sentence or row, while the date patterns, time texts and
// badge labels are also called directly. No service or window is involved, and time zones are
// passed in by name, so the results do not depend on the zone of the machine.
class NotifRowsTest : public QObject {
    Q_OBJECT

  private slots:
    // Values are streamed in the order of the columns, and nearly all are strings, so two swapped
    // values would still compile. The first seven go to activity(), the last two are what should
    // come out.
    void activitySentences_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("box");  // kAbsent: no box

        const QString m = QStringLiteral("Member One");
        const QString a = kAbsent;
        QTest::newRow("assign_task") << "assign_task" << a << a << "Website" << "Write docs" << m << a
                                     << "[Member One] assigned you a task in [Website]" << "Write docs";
        // The comment arrives as "name: text", and the box shows only the text after the name,
        // since the sentence already says who wrote it.
        QTest::newRow("comment_task") << "comment_task" << a << "Member One: looks good" << "Website"
                                      << a << m << a
                                      << "[Member One] added comment in task [Website]" << "looks good";
        // Without a comment text there is no box at all, unlike a deleted task without a body,
        // which keeps an empty one.
        QTest::newRow("comment_task without body")
            << "comment_task" << a << a << "Website" << a << m << a
            << "[Member One] added comment in task [Website]" << a;
        QTest::newRow("add_task") << "add_task" << a << a << "Website" << "Write docs" << m << a
                                  << "[Member One] added new task in [Website]" << "Write docs";
        // Here the object is a person, not a task, so it becomes part of the sentence and no box
        // is made.
        QTest::newRow("add_member_task") << "add_member_task" << a << a << "Website" << "Anna Berg" << m
                                         << a << "[Member One] added [Anna Berg] to [Website]" << a;
        // The space before the missing name and the one after it both stay, hence the double space
        // after "added".
        QTest::newRow("add_member_task without object")
            << "add_member_task" << a << a << "Website" << a << m << a
            << "[Member One] added  to [Website]" << a;
        // The name of a deleted task is read from the body, where the other task rows above take
        // it from the object.
        QTest::newRow("deleted_task") << "deleted_task" << a << "Old plan" << "Website" << a << m << a
                                      << "[Member One] deleted task in [Website]" << "Old plan";
        QTest::newRow("deleted_task without body") << "deleted_task" << a << a << "Website" << a << m
                                                   << a << "[Member One] deleted task in [Website]" << "";
        QTest::newRow("invited_to_task")
            << "invited_to_task" << a << a << "Website" << "Launch" << m << a
            << "[Member One] invited you to a project [Website]" << "Launch";
        // The body carries both section and place: "moved to " is dropped, and " section on "
        // divides the rest into "Done" and "Website". The parent is the task that was moved.
        QTest::newRow("moved_section")
            << "moved_section" << a << "moved to Done section on Website" << "Write docs" << a << m
            << a << "[Member One] moved the task [Write docs] to [Done] on [Website]" << a;
        // The text is split at every " section on ", and only the first two pieces count, so
        // "Extra" is dropped from the place.
        QTest::newRow("moved_section, place cut at a further separator")
            << "moved_section" << a << "moved to Done section on Website section on Extra"
            << "Write docs" << a << m << a
            << "[Member One] moved the task [Write docs] to [Done] on [Website]" << a;
        // With nothing to split at, the whole rest is the section and the place stays empty, which
        // leaves the sentence ending in "on " with its space.
        QTest::newRow("moved_section without separator")
            << "moved_section" << a << "moved to Done" << "Write docs" << a << m << a
            << "[Member One] moved the task [Write docs] to [Done] on " << a;
        QTest::newRow("mark_undone_task") << "mark_undone_task" << "Write docs" << a << a << a << m << a
                                          << "[Member One] marked Task [Write docs] incomplete " << a;
        QTest::newRow("mark_done_task") << "mark_done_task" << "Write docs" << a << a << a << m << a
                                        << "[Member One] completed task [Write docs]" << a;
        // For a step inside a task the title names the step and the parent names the task around
        // it.
        QTest::newRow("mark_undone_subtask")
            << "mark_undone_subtask" << "Step 1" << a << "Write docs" << a << m << a
            << "[Member One] marked task [Step 1] incomplete on [Write docs] task" << a;
        QTest::newRow("mark_done_subtask")
            << "mark_done_subtask" << "Step 1" << a << "Write docs" << a << m << a
            << "[Member One] marked checklist [Step 1] incomplete on [Write docs] task" << a;
        QTest::newRow("mark_undone_checklist")
            << "mark_undone_checklist" << "Step 1" << a << "Write docs" << a << m << a
            << "[Member One] marked checklist [Step 1] incomplete on [Write docs] task" << a;
        QTest::newRow("mark_done_checklist")
            << "mark_done_checklist" << "Step 1" << a << a << a << m << a
            << "[Member One] completed checklist on [Step 1] task" << a;
        // A code without a sentence of its own falls back to the title as it came, with the body
        // in the box. The title has no brackets, so it must sit in an odd, plain span.
        QTest::newRow("unknown code") << "archive_task" << "Task archived" << "Kept for a year" << "Website"
                                      << "Write docs" << m << a << "Task archived" << "Kept for a year";
        QTest::newRow("no code") << a << "Hello" << a << a << a << m << a << "Hello" << "";
        // Codes are matched with their case, so this one counts as unknown although "assign_task"
        // has a sentence. The missing body becomes an empty box.
        QTest::newRow("code in another case") << "Assign_Task" << "Shown as is" << a << "Website"
                                              << "Write docs" << m << a << "Shown as is" << "";
        // The user's name stands in for the actor only when there is no sender; the next row gives
        // both and expects the sender to win.
        QTest::newRow("actor from user without sender")
            << "add_task" << a << a << "Website" << "Write docs" << a << "Anna Berg"
            << "[Anna Berg] added new task in [Website]" << "Write docs";
        QTest::newRow("sender named before user")
            << "add_task" << a << a << "Website" << "Write docs" << m << "Anna Berg"
            << "[Member One] added new task in [Website]" << "Write docs";
        // With every name missing, only the fixed words remain, including their outer spaces, and
        // the box is absent because there is no object to show.
        QTest::newRow("nothing around the activity")
            << "assign_task" << a << a << a << a << a << a << " assigned you a task in " << a;
    }
    void activitySentences() {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, parent);
        QFETCH(QString, object);
        QFETCH(QString, sender);
        QFETCH(QString, user);
        QFETCH(QString, sentence);
        QFETCH(QString, box);
        const NotifProject item = activity(code, title, body, parent, object, sender, user);
        const ActivityContent content = ItemNotifProject(item, 0).getContent();
        // The comparison is exact, so stray or missing spaces at the ends of a sentence count as
        // differences.
        QCOMPARE(marked(content.title), sentence);
        // value_or() turns a missing message into the marker, so the comparison can tell "no box"
        // from an empty box.
        QCOMPARE(content.message.value_or(kAbsent), box);
    }

    // The pattern reader behind the time texts, beyond the patterns the rows use.
    void datePatterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("expected");
        // Letters inside single quotes are copied as text, and five past midnight reads as 12:05
        // on a 12-hour clock.
        QTest::newRow("full month, 12-hour clock, quoted text")
            << "MMMM d, y 'at' h:mm a" << "UTC" << "2024-09-01T00:05:00Z"
            << "September 1, 2024 at 12:05 AM";
        // Two quotes in a row give one literal quote and do not open quoted text, so the yy
        // between them is still read as the year. Single d and M print without a leading zero.
        QTest::newRow("quotes and a two-digit year") << "''yy'' d/M" << "UTC"
                                                      << "2024-03-05T14:07:00Z" << "'24' 5/3";
        // Clocks in New York went forward at 07:00 UTC that day, so 07:30 UTC is half an hour
        // later at four hours behind: 03:30. The next row is five hours behind.
        QTest::newRow("summer time starts") << "dd MMM yyyy HH:mm" << "America/New_York"
                                            << "2024-03-10T07:30:00Z" << "10 Mar 2024 03:30";
        QTest::newRow("winter time") << "dd MMM yyyy HH:mm" << "America/New_York"
                                     << "2024-01-10T07:30:00Z" << "10 Jan 2024 02:30";
        QTest::newRow("unknown zone reads as UTC")
            << "HH:mm" << "Mars/Olympus_Mons" << "2024-01-10T07:30:00Z" << "07:30";
        // An unknown field empties the whole result; the day that could have been written is not
        // returned on its own.
        QTest::newRow("a field it does not know") << "dd QQQ" << "UTC" << "2024-01-10T07:30:00Z"
                                                  << "";
        QTest::newRow("unterminated quote") << "dd 'at" << "UTC" << "2024-01-10T07:30:00Z" << "";
    }
    void datePatterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, zone);
        QFETCH(QString, utc);
        QFETCH(QString, expected);
        // The Z at the end makes Qt read the text as UTC, so the instant is the same wherever the
        // test runs.
        const qint64 ms = QDateTime::fromString(utc, Qt::ISODate).toMSecsSinceEpoch();
        QCOMPARE(DateFormat(pattern, zone).format(ms), expected);
    }

    void dateReadingIsStrict_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");  // empty: not read
        // The text is wall time in New York, so on the first day of summer time 03:30 is four
        // hours behind UTC.
        QTest::newRow("summer time") << "2024-03-10 03:30:00" << "2024-03-10T07:30:00Z";
        // Reading accepts one digit where the pattern has two, and 9:07 in winter time is 14:07
        // UTC.
        QTest::newRow("short fields") << "2024-3-5 9:07:00" << "2024-03-05T14:07:00Z";
        QTest::newRow("month 13") << "2024-13-01 00:00:00" << "";
        // Hours end at 23, so midnight written as 24:00 is refused and not carried over to the
        // next day.
        QTest::newRow("hour 24") << "2024-03-05 24:00:00" << "";
        QTest::newRow("minute 60") << "2024-03-05 10:60:00" << "";
        // The pattern must use up the whole text: neither a rest after it, nor a space before it,
        // nor a missing part is let through.
        QTest::newRow("text after it") << "2024-03-05 10:00:00 extra" << "";
        QTest::newRow("space before it") << " 2024-03-05 10:00:00" << "";
        QTest::newRow("no seconds") << "2024-03-05 10:00" << "";
    }
    void dateReadingIsStrict() {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const auto read = DateFormat("yyyy-MM-dd HH:mm:ss", "America/New_York").parse(text);
        if (utc.isEmpty()) {
            // An empty expectation means that parse() must return nothing at all, not some default
            // instant.
            QVERIFY(!read);
        } else {
            QVERIFY(read);
            QCOMPARE(*read, QDateTime::fromString(utc, Qt::ISODate).toMSecsSinceEpoch());
        }
    }

    // A timetoken counts units of 100 nanoseconds since 1970, so dividing by 10000 gives
    // milliseconds: 17096476500004999 becomes 1709647650000, which is 14:07:30 UTC. The hour stays
    // on the 24-hour clock with AM or PM after it, and an unreadable token gives an empty text.
    // The two rounding rows end in 79999.5 and 79999.4999 milliseconds, so only the first reaches
    // the next minute.
    void timeTexts_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("timetoken");
        QTest::addColumn<QString>("expected");
        // Now is 05 Mar 2024, 14:07:30 UTC; Kolkata is 5:30 ahead.
        const struct {
            const char* name;
            const char* token;
            const char* utc;
            const char* kolkata;
        } instants[] = {
            {"now", "17096476500004999", "05 Mar 2024, 14:07 PM", "05 Mar 2024, 19:37 PM"},
            {"minutes ago", "17096473500004999", "05 Mar 2024, 14:02 PM", "05 Mar 2024, 19:32 PM"},
            {"hours ago", "17096152500004999", "05 Mar 2024, 05:07 AM", "05 Mar 2024, 10:37 AM"},
            {"yesterday", "17095612500004999", "04 Mar 2024, 14:07 PM", "04 Mar 2024, 19:37 PM"},
            {"last year", "16780252500004999", "05 Mar 2023, 14:07 PM", "05 Mar 2023, 19:37 PM"},
            {"half a millisecond rounds up", "17096476799995000", "05 Mar 2024, 14:08 PM",
             "05 Mar 2024, 19:38 PM"},
            {"just under half rounds down", "17096476799994999", "05 Mar 2024, 14:07 PM",
             "05 Mar 2024, 19:37 PM"},
            {"not a number", "1709647650000x", "", ""},
            {"too long for any clock", "999999999999999999999", "", ""},
            {"empty", "", "", ""},
        };
        // Every instant is tried in both zones, which shows that the zone changes the hour shown
        // but not which tokens can be read.
        for (const auto& instant : instants) {
            QTest::addRow("UTC, %s", instant.name) << "UTC" << instant.token << instant.utc;
            QTest::addRow("Kolkata, %s", instant.name)
                << "Asia/Kolkata" << instant.token << instant.kolkata;
        }
    }
    void timeTexts() {
        QFETCH(QString, zone);
        QFETCH(QString, timetoken);
        QFETCH(QString, expected);
        QCOMPARE(NotifTimeText(zone).chatTime(timetoken), expected);
    }

    // The created_at text has no zone and is both read and shown in the zone given, so the
    // expected texts are the same for UTC and New York. Text with a T and a Z does not fit the
    // pattern, and 30 February is no date; both leave day and time blank.
    void taskActivityTimes_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("time");
        for (const char* zone : {"UTC", "America/New_York"}) {
            QTest::addRow("%s afternoon", zone)
                << zone << "2024-03-05 14:07:30" << "05 Mar 2024" << "14:07 PM";
            QTest::addRow("%s just after midnight", zone)
                << zone << "2024-03-05 00:05:00" << "05 Mar 2024" << "00:05 AM";
            QTest::addRow("%s ISO text", zone) << zone << "2024-03-05T14:07:30Z" << "" << "";
            QTest::addRow("%s no such day", zone) << zone << "2024-02-30 10:00:00" << "" << "";
            QTest::addRow("%s empty", zone) << zone << "" << "" << "";
        }
    }
    void taskActivityTimes() {
        QFETCH(QString, zone);
        QFETCH(QString, createdAt);
        QFETCH(QString, day);
        QFETCH(QString, time);
        const NotifTimeText times(zone);
        QCOMPARE(times.projectDay(createdAt), day);
        QCOMPARE(times.projectTime(createdAt), time);
    }

    // A row shows its day only if it differs from the day of the row before it. Unreadable times
    // have an empty day, so the fourth row shows no header although its day differs from 04 Mar
    // 2024, and the fifth shows none either.
    void dayHeadersOnlyWhereTheDayChanges() {
        const NotifTimeText times(QStringLiteral("UTC"));
        const QString a = kAbsent;
        const std::vector<NotifProject> items = {
            activity("add_task", a, a, "W", "T", "M", a, "2024-03-03 09:00:00"),
            activity("add_task", a, a, "W", "T", "M", a, "2024-03-03 17:30:00"),
            activity("add_task", a, a, "W", "T", "M", a, "2024-03-04 08:00:00"),
            activity("add_task", a, a, "W", "T", "M", a, "not a time"),
            activity("add_task", a, a, "W", "T", "M", a, "also not a time"),
        };
        QStringList headers;
        for (size_t i = 0; i < items.size(); ++i) {
            headers << ItemNotifProject(items[i], int(i))
                           .row(times, i > 0 ? &items[i - 1] : nullptr)
                           .dayHeader();
        }
        QCOMPARE(headers, (QStringList{"03 Mar 2024", "", "04 Mar 2024", "", ""}));
    }

    void badgeLabels_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");  // empty: hidden
        QTest::newRow("none") << 0 << "";
        QTest::newRow("negative") << -3 << "";
        QTest::newRow("one") << 1 << "1";
        // 98 is the last count written out; from 99 on the label is "99+", so 99 itself already
        // has the plus sign.
        QTest::newRow("98") << 98 << "98";
        QTest::newRow("99") << 99 << "99+";
        QTest::newRow("100") << 100 << "99+";
        QTest::newRow("large") << 123456 << "99+";
    }
    void badgeLabels() {
        QFETCH(int, count);
        QFETCH(QString, label);
        QCOMPARE(NotifBadge::label(count), label);
        // The widget must agree with the static rule: it shows the same label, and it is hidden
        // exactly when that label is empty.
        NotifBadge badge;
        badge.setCount(count);
        QCOMPARE(badge.text(), label);
        QCOMPARE(!badge.isHidden(), !label.isEmpty());
    }

    void chatRows_data() {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("conversation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("time");
        // The name of the item and that of the message's author differ on purpose, so a row that
        // takes the wrong one fails. The "single-" at the start of the channel id marks a direct
        // chat.
        const char* direct = R"({"channel_id":"single-u2","name":"Anna Berg","is_read":true,
            "request_raw":{"timetoken":"17096476500004999","message":{"text":"Please check",
            "user":{"name":"Ben Carter","profileUrl":"http://127.0.0.1/a.png"}}}})";
        QTest::newRow("mention in a direct chat names the item")
            << "mention" << direct << "Ben Carter" << "Anna Berg" << "Please check" << true
            << "05 Mar 2024, 14:07 PM";
        // In a direct chat this feed names the conversation after the author of the message, while
        // a mention keeps the item's own name.
        QTest::newRow("acknowledgement in a direct chat names the author")
            << "acknowledge" << direct << "Ben Carter" << "Ben Carter" << "Please check" << true
            << "05 Mar 2024, 14:07 PM";
        QTest::newRow("priority in a direct chat names the author")
            << "priority" << direct << "Ben Carter" << "Ben Carter" << "Please check" << true
            << "05 Mar 2024, 14:07 PM";
        // The record has no text, read mark or timetoken, so these come out as blank, unread and
        // blank.
        QTest::newRow("priority in a group names the item")
            << "priority"
            << R"({"channel_id":"group-g1","name":"Design","request_raw":{"message":{"user":{"name":"Ben"}}}})"
            << "Ben" << "Design" << "" << false << "";
        QTest::newRow("nothing but an id")
            << "acknowledge" << R"({"id":"a1"})" << "" << "" << "" << false << "";
        // Keys that are present but null must read just like missing keys, at the top level and
        // inside request_raw.
        QTest::newRow("nulls everywhere")
            << "mention"
            << R"({"id":null,"channel_id":null,"name":null,"is_read":null,"request_raw":{"channel":null,"message":null,"timetoken":null}})"
            << "" << "" << "" << false << "";
    }
    void chatRows() {
        QFETCH(QString, feed);
        QFETCH(QString, item);
        QFETCH(QString, author);
        QFETCH(QString, conversation);
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QString, time);
        const Json json = Json::parse(toStd(item));
        const NotifTimeText times(QStringLiteral("UTC"));
        NotifRow row;
        // All three record types end in the same NotifRow, so the checks below are shared. Any
        // other feed name is taken as an acknowledgement.
        if (feed == "mention") {
            row = ItemNotifMention(NotifMention::fromJson(json)).row(times);
        } else if (feed == "priority") {
            row = ItemNotifPriority(NotifPriority::fromJson(json)).row(times);
        } else {
            row = ItemNotifAcknowledge(NotifAcknowledge::fromJson(json)).row(times);
        }
        QCOMPARE(row.author, author);
        QCOMPARE(row.conversation, conversation);
        QCOMPARE(row.text, text);
        QCOMPARE(row.read, read);
        QCOMPARE(row.time, time);
    }
};

// The badge is a widget and needs the application object that this main function creates. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(NotifRowsTest)
#include "notif_rows_test.moc"
