/*
 * Registers eight remote data sources, one call for each pair of interface and implementation. The
 * implementation is named just in its include and its call, so swapping one here leaves the
 * interface and the string as they are.
 */
#include "app/bindings/remote_source_bindings.h"

#include "app/data/data_layer.h"
#include "app/data/remote/app_remote_data_source_impl.h"
#include "app/data/remote/auth_remote_data_source_impl.h"
#include "app/data/remote/channel_remote_data_source_impl.h"
#include "app/data/remote/file_remote_data_source_impl.h"
#include "app/data/remote/notif_remote_data_source_impl.h"
#include "app/data/remote/profile_remote_data_source_impl.h"
#include "app/data/remote/project_remote_data_source_impl.h"
#include "app/data/remote/workspace_remote_data_source_impl.h"

namespace tandrel {

void RemoteSourceBindings::dependencies() {
    // registerDataLayer<Interface, Implementation>("Interface"), in registration order.
    registerDataLayer<ChannelRemoteDataSource, ChannelRemoteDataSourceImpl>("ChannelRemoteDataSource");
    // The string is plain text to the compiler: a misspelled one still builds, so it has to be
    // kept equal to the interface name by hand.
    registerDataLayer<ProjectRemoteDataSource, ProjectRemoteDataSourceImpl>("ProjectRemoteDataSource");
    registerDataLayer<NotifRemoteDataSource, NotifRemoteDataSourceImpl>("NotifRemoteDataSource");
    registerDataLayer<AuthRemoteDataSource, AuthRemoteDataSourceImpl>("AuthRemoteDataSource");
    registerDataLayer<WorkspaceRemoteDataSource, WorkspaceRemoteDataSourceImpl>("WorkspaceRemoteDataSource");
    registerDataLayer<FileRemoteDataSource, FileRemoteDataSourceImpl>("FileRemoteDataSource");
    registerDataLayer<ProfileRemoteDataSource, ProfileRemoteDataSourceImpl>("ProfileRemoteDataSource");
    // The order matches that of RepositoryBindings, from Channel to App, which makes a missing
    // counterpart easy to spot.
    registerDataLayer<AppRemoteDataSource, AppRemoteDataSourceImpl>("AppRemoteDataSource");
}

}  // namespace tandrel
