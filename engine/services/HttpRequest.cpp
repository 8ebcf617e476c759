#include "engine/services/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setResponseCallback(Ref* target, HttpResponseCallback callback) {
    target_ = target;
    callback_ = std::move(callback);
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    // Moved out first: the callback may set a new one and send the request again.
    HttpResponseCallback callback = std::move(callback_);
    callback_ = nullptr;
    RefPtr<Ref> target = std::move(target_);
    if (callback)
        callback(client, response);
}

void HttpRequest::dropResponseCallback() {
    callback_ = nullptr;
    target_.reset();
}

}  // namespace engine
