/*
 * Speaks just enough HTTP over a blocking socket for tests that need control of the bytes. Send
 * writes text as given, and Read cuts one reply at a time out of mPending, which Fill tops up from
 * the socket. Bytes beyond a reply stay in mPending for the next Read, so several requests may be
 * sent before the first answer is read.
 */
#include "RawConnection.h"

#include <cerrno>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parkfuse::test {

// Does not throw: any failed step leaves mFd at -1, which IsOpen reports.
RawConnection::RawConnection(int port, const char* source)
{
    mFd = socket(AF_INET, SOCK_STREAM, 0);
    if (mFd >= 0 && source != nullptr) {
        // The port in from stays 0, so only the address is fixed and the kernel picks the source
        // port.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        if (inet_pton(AF_INET, source, &from.sin_addr) != 1
            || bind(mFd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0) {
            close(mFd);
            mFd = -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (mFd >= 0 && connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(mFd);
        mFd = -1;
    }
}

RawConnection::RawConnection(RawConnection&& other) noexcept : mFd(other.mFd), mPending(std::move(other.mPending))
{
    // Leaves the moved-from object without a socket, so that the descriptor is closed once.
    other.mFd = -1;
}

RawConnection::~RawConnection()
{
    if (mFd >= 0) {
        close(mFd);
    }
}

bool RawConnection::Send(std::string_view bytes)
{
    while (mFd >= 0 && !bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would kill the test.
        const ssize_t sent = send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return mFd >= 0;
}

bool RawConnection::Fill(std::chrono::steady_clock::time_point deadline)
{
    // Worked out anew on each call, so repeated calls share one deadline. Less than a millisecond
    // left rounds to 0 and counts as a time-out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{mFd, POLLIN, 0};
    if (mFd < 0 || left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char buffer[16384];
    const ssize_t got = recv(mFd, buffer, sizeof(buffer), 0);
    if (got <= 0) {
        return false;
    }
    mPending.append(buffer, static_cast<size_t>(got));
    return true;
}

std::optional<RawConnection::Reply> RawConnection::Read(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t headEnd = std::string::npos;
    while ((headEnd = mPending.find("\r\n\r\n")) == std::string::npos) {
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
    const std::string head = mPending.substr(0, headEnd);
    size_t length = 0;
    for (std::string name : {"Content-Length: ", "content-length: "}) {
        const size_t at = head.find(name);
        if (at != std::string::npos) {
            length = std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
        }
    }
    // With the blank line found at 40 and a length of 5, the reply is complete at 40 + 4 + 5 = 49
    // bytes. After a time-out the bytes stay in mPending, and a later Read goes on from them.
    while (mPending.size() < headEnd + 4 + length) {
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
    Reply reply;
    // In "HTTP/1.1 200 OK" the status starts at index 9.
    reply.status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
    reply.body = mPending.substr(headEnd + 4, length);
    mPending.erase(0, headEnd + 4 + length);
    return reply;
}

bool RawConnection::ClosedByPeer(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{mFd, POLLIN, 0};
        if (poll(&waiting, 1, 20) > 0) {
            char buffer[4096];
            // 0 means an orderly close and -1 a reset; both count as closed.
            if (recv(mFd, buffer, sizeof(buffer), 0) <= 0) {
                return true;
            }
        }
    }
    return false;
}

std::string RawConnection::Get(std::string_view target)
{
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

} // namespace parkfuse::test
