/*
 * Registers the sign-in controller with the data layer under its type, as not recreatable.
 */
#include "app/modules/auth/signin/bindings/signin_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/auth/signin/controllers/signin_controller.h"

namespace tandrel {

void SigninBinding::dependencies() {
    registerController<SigninController>(/*recreatable=*/false);
}

}  // namespace tandrel
