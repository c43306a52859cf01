/*
 * Registers eight repositories, one call for each pair of interface and implementation, under a
 * string equal to the interface's name.
 */
#include "app/bindings/repository_bindings.h"

#include "app/data/data_layer.h"
#include "app/data/repository/app_repository_impl.h"
#include "app/data/repository/auth_repository_impl.h"
#include "app/data/repository/channel_repository_impl.h"
#include "app/data/repository/file_repository_impl.h"
#include "app/data/repository/notif_repository_impl.h"
#include "app/data/repository/profile_repository_impl.h"
#include "app/data/repository/project_repository_impl.h"
#include "app/data/repository/workspace_repository_impl.h"

namespace tandrel {

// InitialBinding calls this before the remote and local sources are registered. A repository that
// looks up a source while it is being built can therefore be built only once those groups have run
// too.
void RepositoryBindings::dependencies() {
    // registerDataLayer<Interface, Implementation>("Interface"), in registration order.
    registerDataLayer<ChannelRepository, ChannelRepositoryImpl>("ChannelRepository");
    registerDataLayer<ProjectRepository, ProjectRepositoryImpl>("ProjectRepository");
    registerDataLayer<NotifRepository, NotifRepositoryImpl>("NotifRepository");
    registerDataLayer<AuthRepository, AuthRepositoryImpl>("AuthRepository");
    registerDataLayer<WorkspaceRepository, WorkspaceRepositoryImpl>("WorkspaceRepository");
    registerDataLayer<FileRepository, FileRepositoryImpl>("FileRepository");
    registerDataLayer<ProfileRepository, ProfileRepositoryImpl>("ProfileRepository");
    // A new repository needs its implementation header above and a line here.
    registerDataLayer<AppRepository, AppRepositoryImpl>("AppRepository");
}

}  // namespace tandrel
