#pragma once

namespace parkfuse::server {

// parkfuse-server [--listen HOST:PORT] [--db FILE] [--seed FILE] ...
// parkfuse-server admin seed|accounts|settings|set KEY VALUE|block ID|unblock ID [--db FILE]
class CommandLine {
public:
    // Parses the arguments and runs the server or an admin command; the exit code.
    static int Main(int argc, char** argv);
};

} // namespace parkfuse::server
