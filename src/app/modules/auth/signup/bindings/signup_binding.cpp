/*
 * Registers the sign-up controller under its type, for the view to find when it is built.
 */
#include "app/modules/auth/signup/bindings/signup_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/auth/signup/controllers/signup_controller.h"

namespace tandrel {

void SignupBinding::dependencies() {
    registerController<SignupController>(/*recreatable=*/false);
}

}  // namespace tandrel
