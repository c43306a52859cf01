/*
 * Pairs two local source interfaces with their implementations. Each pair is registered under a
 * string equal to the interface's name, so renaming an interface means changing both.
 */
#include "app/bindings/local_source_bindings.h"

#include "app/data/data_layer.h"
#include "app/data/local/notif_local_data_source_impl.h"
#include "app/data/local/profile_local_data_source_impl.h"

namespace tandrel {

void LocalSourceBindings::dependencies() {
    // registerDataLayer<Interface, Implementation>("Interface"), in registration order.
    registerDataLayer<NotifLocalDataSource, NotifLocalDataSourceImpl>("NotifLocalDataSource");
    registerDataLayer<ProfileLocalDataSource, ProfileLocalDataSourceImpl>("ProfileLocalDataSource");
}

}  // namespace tandrel
