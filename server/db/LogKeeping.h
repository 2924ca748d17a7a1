#pragma once

namespace parkfuse::server {

// How a SQLite store keeps its write-ahead log short (see Database).
enum class LogKeeping {
    Background, // a checkpointer thread copies it back as it grows: for a long-running server
    ByWriters,  // no thread; a commit past the log's limit empties it: for a short command
};

} // namespace parkfuse::server
