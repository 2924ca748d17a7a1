/*
 * Hands the arguments to CommandLine::Main, whose result becomes the exit status.
 */
#include "server/app/CommandLine.h"

int main(int argc, char** argv)
{
    return parkfuse::server::CommandLine::Main(argc, argv);
}
