// quillon-convert: a streaming batch converter over the Quillon library.
#include "run.h"

int main(int argc, char** argv) { return quillon::cli::Main(argc, argv); }
