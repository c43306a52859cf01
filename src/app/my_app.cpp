#include "app/my_app.h"

#include <QApplication>

namespace tandrel {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace tandrel
