#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

/// Called on the main thread with the client and the response of a request.
using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

/// What to fetch and whom to tell. Everything but the callback is copied when
/// the request is sent, so changing a sent request affects only a later send.
class HttpRequest : public Ref {
  public:
    enum class Type { Get, Post };

    /// An empty GET request, autoreleased.
    static HttpRequest* create();

    /// An http or https address; one without a scheme is taken as http.
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    /// The body of a POST; ignored for GET.
    void setRequestData(std::string data) { data_ = std::move(data); }
    const std::string& getRequestData() const { return data_; }
    /// Bound of this request's whole transfer; zero or less uses the client's
    /// (HttpClient::setTimeout).
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds getTimeout() const { return timeout_; }
    /// A name of the caller's choosing, carried to the response.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }

    /// Calls (target->*method)(client, response) when the response arrives.
    /// The request holds a reference to target until then, so the target
    /// cannot be freed while the request is out.
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of_v<Ref, T>, "the target of a request is a Ref");
        setResponseCallback(target, [target, method](HttpClient* client, HttpResponse* response) {
            (target->*method)(client, response);
        });
    }
    /// Calls callback when the response arrives, holding a reference to target
    /// (may be null) until then.
    void setResponseCallback(Ref* target, HttpResponseCallback callback);
    void setResponseCallback(HttpResponseCallback callback) {
        setResponseCallback(nullptr, std::move(callback));
    }
    Ref* getTarget() const { return target_.get(); }

  private:
    friend class HttpClient;

    HttpRequest() = default;
    ~HttpRequest() override = default;

    /// Calls the callback once, then drops it and the target (the target may be
    /// freed here).
    void deliver(HttpClient* client, HttpResponse* response);
    /// Drops the callback and the target without calling it.
    void dropResponseCallback();

    std::string url_;
    Type type_ = Type::Get;
    std::string data_;
    std::string tag_;
    std::chrono::milliseconds timeout_{0};
    RefPtr<Ref> target_;
    HttpResponseCallback callback_;
};

}  // namespace engine
