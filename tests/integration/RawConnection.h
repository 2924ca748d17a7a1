#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::test {

// A plain TCP connection to a loopback port, for sending what no HTTP client would: bytes
// one at a time, garbage, floods, many requests at once.
class RawConnection {
public:
    struct Reply {
        int status = 0;
        std::string body;
    };

    // source: a local address to connect from (any of 127.0.0.0/8 on loopback); the
    // kernel's choice when null.
    explicit RawConnection(int port, const char* source = nullptr);
    RawConnection(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection();

    bool IsOpen() const { return mFd >= 0; }
    // False once the peer has closed or reset the connection.
    bool Send(std::string_view bytes);
    // The next reply (Content-Length framed); absent when the connection closed or nothing
    // came within the time.
    std::optional<Reply> Read(std::chrono::milliseconds timeout);
    // True when the peer closes the connection within the time (reading and dropping
    // whatever it still sends).
    bool ClosedByPeer(std::chrono::milliseconds timeout);

    // "GET target HTTP/1.1" with a Host field.
    static std::string Get(std::string_view target);

private:
    // Reads more into mPending until the deadline; false on close or time-out.
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int mFd = -1;
    std::string mPending;
};

} // namespace parkfuse::test
