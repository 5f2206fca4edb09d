/*
 * Hands the command line to BackendCommands and turns an escaping exception into a message and
 * exit code 2.
 */
#include "server/BackendCommands.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        return backend::BackendCommands::Run(backend::CommandLine(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "trelune-backend: " << error.what() << "\n";
        return 2;
    }
}
