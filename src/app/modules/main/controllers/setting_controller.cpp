#include "app/modules/main/controllers/setting_controller.h"
