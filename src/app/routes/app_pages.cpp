/*
 * Builds the table that ties a route name to a function creating its screen and a function
 * preparing what that screen depends on. The two small templates turn a view type or a binding
 * type into such functions, so building the table creates no widget and prepares nothing; that
 * happens when a stored function is called. The image editor has a page function of its own
 * because it must also hand a result back through the router, and the sub-window's route table
 * uses the same function.
 */
#include "app/routes/app_pages.h"

#include <QWidget>

#include "app/modules/main/views/image_edit_view.h"

#include "app/modules/auth/signin/bindings/signin_binding.h"
#include "app/modules/auth/signin/views/signin_view.h"
#include "app/modules/auth/signup/bindings/signup_binding.h"
#include "app/modules/auth/signup/views/signup_view.h"
#include "app/modules/channel/bindings/channel_binding.h"
#include "app/modules/channel/views/channel_view.h"
#include "app/modules/main/bindings/main_binding.h"
#include "app/modules/main/views/main_tab_view.h"
#include "app/modules/main/views/main_view.h"
#include "app/modules/main/bindings/setting_binding.h"
#include "app/modules/main/views/setting_view.h"
#include "app/modules/notif/bindings/notif_binding.h"
#include "app/modules/notif/views/notif_view.h"
#include "app/modules/on_recording/bindings/on_recording_binding.h"
#include "app/modules/on_recording/views/on_recording_view.h"
#include "app/modules/profile/bindings/profile_binding.h"
#include "app/modules/project/bindings/project_binding.h"
#include "app/modules/project/views/create_task_view.h"
#include "app/modules/project/views/project_view.h"
#include "app/modules/project/views/section_view.h"
#include "app/modules/profile/views/profile_view.h"
#include "app/modules/workspace/bindings/workspace_binding.h"
#include "app/modules/workspace/views/select_workspace_view.h"

// Screens and their bindings, in route-table order.

namespace tandrel {

namespace {

// A page for a screen type whose constructor takes the route's arguments.
template <class View>
std::function<QWidget*(const QVariant&)> page() {
    // The widget is created without a parent, so whoever calls the function has to take ownership
    // of it.
    return [](const QVariant& arguments) -> QWidget* {
        // Decided at compile time for each view type, so a view that cannot be built from a
        // QVariant still compiles here; the route's arguments are then dropped.
        if constexpr (std::is_constructible_v<View, const QVariant&>) {
            return new View(arguments);
        } else {
            return new View();
        }
    };
}

// Needs only a static dependencies() on the type; no Binding object is created here.
template <class Binding>
std::function<void()> binding() {
    return [] { Binding::dependencies(); };
}

}  // namespace

// Whatever the editor ends with goes back to the opener.
std::function<QWidget*(const QVariant&)> AppPages::imageEditPage() {
    return [](const QVariant& arguments) -> QWidget* {
        // An invalid QVariant converts to an empty string, so a route opened without arguments
        // gives the editor an empty path.
        auto* view = new ImageEditView(arguments.toString());
        // The view is sender and context at once, so the connection ends together with it.
        QObject::connect(view, &ImageEditView::finished, view,
                         [](const QString& resultPath) { Router::instance().back(resultPath); });
        return view;
    };
}

// Some bindings serve several screens: "/project", "/section" and "/createTask" share
// ProjectBinding, and "/notif" and "/main-tab" share NotifBinding. A change to one of these
// reaches each screen that names it.
std::vector<RouteDefinition> AppPages::routes() {
    return {
        // Route entries, in table order: {"/name", page<View>(), binding<Binding>()}.
        {"/signin", page<SigninView>(), binding<SigninBinding>()},
        {"/signup", page<SignupView>(), binding<SignupBinding>()},
        {"/main", page<MainView>(), binding<MainBinding>()},
        {"/channel", page<ChannelView>(), binding<ChannelBinding>()},
        {"/project", page<ProjectView>(), binding<ProjectBinding>()},
        {"/section", page<SectionView>(), binding<ProjectBinding>()},
        {"/createTask", page<CreateTaskView>(), binding<ProjectBinding>()},
        {"/select-workspace", page<SelectWorkspaceView>(), binding<WorkspaceBinding>()},
        {"/notif", page<NotifView>(), binding<NotifBinding>()},
        {"/main-tab", page<MainTabView>(), binding<NotifBinding>()},
        {"/profile", page<ProfileView>(), binding<ProfileBinding>()},
        {"/on-recording", page<OnRecordingView>(), binding<OnRecordingBinding>()},
        {"/setting", page<SettingView>(), binding<SettingBinding>()},
        {"/edit-image", imageEditPage(), {}},
    };
}

}  // namespace tandrel
