/*
 * Runs the four binding groups one after another, repositories ahead of the sources, and starts
 * the watch of the pending upload stash after all of them.
 */
#include "app/bindings/initial_binding.h"

#include "app/bindings/capture_bindings.h"
#include "app/bindings/local_source_bindings.h"
#include "app/bindings/remote_source_bindings.h"
#include "app/bindings/repository_bindings.h"
#include "app/data/local/pending_upload_stash.h"

namespace tandrel {

void InitialBinding::dependencies() {
    RepositoryBindings::dependencies();
    RemoteSourceBindings::dependencies();
    LocalSourceBindings::dependencies();
    CaptureBindings::dependencies();
    PendingUploadStash::watch();
}

}  // namespace tandrel
