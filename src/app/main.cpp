/*
 * Hands the command line to KestrelMain and returns its exit code.
 */
#include "app/wiring.h"

int main(int argc, char** argv) { return KestrelMain(argc, argv); }
