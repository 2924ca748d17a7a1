#pragma once

#include <cstddef>
#include <string_view>

namespace parkfuse::net {

// The backend's cloud-save paths beside the game's contract, shared by the game and the server.
// Every call is signed like the others; the upload alone is a POST, whose body (the save) is
// bound to the signature by its SHA-256 digest in the signed query.
struct CloudSaveProtocol {
    static constexpr std::string_view kUploadPath = "/api/extApi/cloud/save/upload";
    static constexpr std::string_view kListPath = "/api/extApi/cloud/save/list";
    static constexpr std::string_view kFetchPath = "/api/extApi/cloud/save/fetch";
    static constexpr std::string_view kNewCodePath = "/api/extApi/cloud/code/new";
    static constexpr std::string_view kRecoverPath = "/api/extApi/cloud/code/recover";

    static constexpr std::string_view kDigestParam = "saveDigest"; // SHA-256 hex of the body
    static constexpr std::string_view kInstallParam = "install";   // the uploading install's id
    static constexpr std::string_view kBaseParam = "baseSave";     // the save the progress grew from
    static constexpr std::string_view kAsideParam = "aside";       // "1": a save kept aside, not the newest
    static constexpr std::string_view kSaveIdParam = "saveId";
    static constexpr std::string_view kCodeParam = "code";

    // The largest upload the front takes by default (the server's --max-save-bytes).
    static constexpr std::size_t kDefaultMaxSaveBytes = 256 * 1024;
    // The format of a save's body that this build writes and reads.
    static constexpr int kFormat = 1;
};

} // namespace parkfuse::net
