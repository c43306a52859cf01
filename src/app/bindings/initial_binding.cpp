#include "app/bindings/initial_binding.h"

#include "app/bindings/capture_bindings.h"
#include "app/bindings/local_source_bindings.h"
#include "app/bindings/remote_source_bindings.h"
#include "app/bindings/repository_bindings.h"

namespace tandrel {

void InitialBinding::dependencies() {
    RepositoryBindings::dependencies();
    RemoteSourceBindings::dependencies();
    LocalSourceBindings::dependencies();
    CaptureBindings::dependencies();
}

}  // namespace tandrel
