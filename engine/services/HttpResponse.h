#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

namespace engine {

/// The outcome of one request, handed to its callback on the main thread.
class HttpResponse : public Ref {
  public:
    HttpRequest* getHttpRequest() const { return request_.get(); }
    /// True only for a complete answer with a status from 200 to 299.
    bool isSucceed() const { return succeeded_; }
    /// The HTTP status, 0 when no answer came.
    long getResponseCode() const { return code_; }
    /// The body (also for an error status); empty when the transfer failed.
    const std::vector<char>& getResponseData() const { return data_; }
    /// Why the response failed; "" when it succeeded.
    const char* getErrorBuffer() const { return error_.c_str(); }
    /// The value of the answer's header name (any case), without the spaces
    /// around it; "" when the answer has none. Of the last answer when
    /// redirects were followed.
    std::string getHeader(std::string_view name) const;

  private:
    friend class HttpClient;

    using Headers = std::vector<std::pair<std::string, std::string>>;

    HttpResponse(HttpRequest* request, bool succeeded, long code, std::vector<char> data,
                 std::string error, Headers headers)
        : request_(request),
          succeeded_(succeeded),
          code_(code),
          data_(std::move(data)),
          error_(std::move(error)),
          headers_(std::move(headers)) {}
    ~HttpResponse() override = default;

    RefPtr<HttpRequest> request_;
    bool succeeded_;
    long code_;
    std::vector<char> data_;
    std::string error_;
    Headers headers_;
};

}  // namespace engine
