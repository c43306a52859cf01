/*
 * Checks how Container creates, shares and closes instances and how Router ties their lifetime to
 * the routes on its stack. A navigation runs the route's binding, which registers factories, and
 * then its page builder, which looks the instances up. Both objects are singletons, so init()
 * resets them before each test, and the counters made and closed show when instances are created
 * and closed. Builders that return no widget are enough except where the handover of pages is
 * tested.
 */
#include <QWidget>
#include <QtTest>

#include "platform/container.h"
#include "platform/router.h"

using namespace tandrel;

namespace {

// Counts Controller constructions only, while closed counts onClose() calls of both controller
// types.
int made = 0;
int closed = 0;

struct Controller : Closable {
    Controller() { ++made; }
    void onClose() override { ++closed; }
};
struct OtherController : Closable {
    int marker = 0;
    void onClose() override { ++closed; }
};
// Not a Closable, so it stands for data that has no closing step. The id tells which factory
// produced the instance.
struct Repository {
    virtual ~Repository() = default;
    virtual int id() const = 0;
};
struct FirstRepository : Repository {
    int id() const override { return 1; }
};
struct SecondRepository : Repository {
    int id() const override { return 2; }
};

}  // namespace

class ContainerRouterTest : public QObject {
    Q_OBJECT
private slots:
    // The counters are zeroed last, because the resets may close instances left by the previous
    // test and so raise closed.
    void init() {
        Router::instance().reset();
        Container::instance().reset();
        made = closed = 0;
    }

    void lazyAndRecreatableVersusOneShot() {
        auto& c = Container::instance();
        // A recreatable registration survives remove(): the instance is closed, the factory stays,
        // and the next find() builds a second one, taking made from 1 to 2.
        c.lazyPut<Controller>([] { return std::make_shared<Controller>(); }, /*recreatable=*/true);
        QCOMPARE(made, 0);  // nothing made until looked up
        auto first = c.find<Controller>();
        QCOMPARE(made, 1);
        QCOMPARE(c.find<Controller>(), first);
        c.remove<Controller>();
        QCOMPARE(closed, 1);
        QVERIFY(c.isRegistered<Controller>());
        QVERIFY(c.find<Controller>() != nullptr);
        QCOMPARE(made, 2);

        // A one-shot registration goes away together with its instance, so a later find() has no
        // factory to call and throws.
        c.lazyPut<OtherController>([] { return std::make_shared<OtherController>(); }, /*recreatable=*/false);
        c.find<OtherController>();
        c.remove<OtherController>();
        QVERIFY(!c.isRegistered<OtherController>());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, c.find<OtherController>());
    }

    void firstRegistrationWinsAndTagsSeparate() {
        auto& c = Container::instance();
        c.lazyPut<Repository>([] { return std::make_shared<FirstRepository>(); }, true, "Repository");
        // Registering the same type and tag again is ignored rather than replacing the factory, so
        // the lookup gives id 1 and not 2.
        c.lazyPut<Repository>([] { return std::make_shared<SecondRepository>(); }, true, "Repository");
        QCOMPARE(c.find<Repository>("Repository")->id(), 1);
        // The tag is part of the key: a lookup without it doesn't fall back to the tagged
        // registration.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, c.find<Repository>());
    }

    void instancesGoWithTheirRoute() {
        auto& router = Router::instance();
        auto& c = Container::instance();
        // Runs on each navigation to a route that carries it. It must run before the builder,
        // whose find() would otherwise throw for an unregistered type.
        auto bindController = [] {
            Container::instance().lazyPut<Controller>([] { return std::make_shared<Controller>(); }, false);
        };
        auto lookUp = [](const QVariant&) -> QWidget* {
            Container::instance().find<Controller>();
            return nullptr;
        };
        // An entry holds the name, the page builder and the binding; the last two may be empty.
        router.setRoutes({{"/a", lookUp, bindController},
                          {"/b", lookUp, bindController},
                          {"/plain", nullptr, {}}});
        router.offAllNamed("/a");
        QCOMPARE(made, 1);
        // A route above that uses the same instance doesn't make another, and leaving it keeps
        // the instance alive for the route below.
        QVariant result;
        // The binding of "/b" registers Controller again, but the first registration stands, so
        // the lookup returns the instance of "/a" and made stays 1. The callback receives the
        // value later given to back().
        router.toNamed("/b", {}, [&](const QVariant& value) { result = value; });
        QCOMPARE(made, 1);
        router.back(42);
        QCOMPARE(result.toInt(), 42);
        QCOMPARE(closed, 0);
        QVERIFY(c.hasInstance<Controller>());
        // Replacing the stack disposes it and drops the one-shot registration.
        router.offAllNamed("/plain");
        QCOMPARE(closed, 1);
        QVERIFY(!c.isRegistered<Controller>());
        QCOMPARE(router.stackNames(), QStringList{"/plain"});
    }

    void dataLayerOutlivesRoutes() {
        auto& router = Router::instance();
        auto& c = Container::instance();
        // Registered outside any route's binding, so no route owns it and replacing the stack
        // leaves it alone, although the builder of "/a" looks it up.
        c.lazyPut<Repository>([] { return std::make_shared<FirstRepository>(); }, true, "Repository");
        router.setRoutes({{"/a", [](const QVariant&) -> QWidget* {
                               Container::instance().find<Repository>("Repository");
                               return nullptr;
                           }, {}},
                          {"/b", nullptr, {}}});
        router.offAllNamed("/a");
        // Holding this pointer keeps the object alive, so a replacement could not reuse its
        // address and the comparison below really proves that it is the same instance.
        auto repository = c.find<Repository>("Repository");
        router.offAllNamed("/b");
        QCOMPARE(c.find<Repository>("Repository"), repository);
    }

    void unknownRouteIsReportedAndChangesNothing_data() {
        QTest::addColumn<bool>("replaceAll");
        QTest::newRow("pushed") << false;
        QTest::newRow("replacing the stack") << true;
    }
    void unknownRouteIsReportedAndChangesNothing() {
        QFETCH(bool, replaceAll);
        auto& router = Router::instance();
        router.setRoutes({{"/home", nullptr, {}}, {"/next", nullptr, {}}});
        router.offAllNamed("/home");
        // The expected message has to be announced before the navigation. QtTest then fails the
        // test if it is never logged.
        QTest::ignoreMessage(QtCriticalMsg,
                             "Router: no route named \"/nowhere\" in the route table (/home, "
                             "/next); navigation ignored");
        // Replacing the stack is the harder case: the name must be looked up before the old stack
        // is dropped, or "/home" would be lost.
        if (replaceAll) {
            router.offAllNamed("/nowhere");
        } else {
            router.toNamed("/nowhere");
        }
        QCOMPARE(router.stackNames(), QStringList{"/home"});
        router.reset();
    }

    void pagesAreHandedToTheHost() {
        auto& router = Router::instance();
        QWidget* shown = nullptr;
        QWidget* removed = nullptr;
        // The lambdas write to local variables while the context object outlives this function, so
        // both connections have to be cut before it returns.
        auto a = connect(&router, &Router::pageShown, this, [&](QWidget* page, bool) { shown = page; });
        auto b = connect(&router, &Router::pageRemoved, this, [&](QWidget* page) { removed = page; });
        router.setRoutes({{"/edit", [](const QVariant& args) -> QWidget* {
                               auto* page = new QWidget;
                               page->setObjectName(args.toString());
                               return page;
                           }, {}}});
        router.offAllNamed("/edit", QStringLiteral("first"));
        QCOMPARE(shown->objectName(), QStringLiteral("first"));
        QWidget* first = shown;
        router.toNamed("/edit", QStringLiteral("second"));
        QVERIFY(router.canPop());
        // Going back announces the removed page and then shows the uncovered one again, so shown
        // returns to the first widget.
        router.back();
        QCOMPARE(removed->objectName(), QStringLiteral("second"));
        QCOMPARE(shown, first);
        // The router gives up a removed page without deleting it, so the receiver frees it. The
        // first page is freed only after reset(), when the stack no longer refers to it.
        delete removed;
        disconnect(a);
        disconnect(b);
        router.reset();
        delete first;
    }
};

QTEST_MAIN(ContainerRouterTest)
#include "container_router_test.moc"
