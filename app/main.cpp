// Quillon's desktop tool. All the work is in the application object's initialisation hook.
#include "converter_app.h"

namespace {
quillon::CConverterApp theApp;
}  // namespace

int main(int argc, char** argv) { return theApp.Run(argc, argv); }
