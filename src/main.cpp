#include "app/my_app.h"

int main(int argc, char** argv) { return tandrel::runApplication(argc, argv); }
