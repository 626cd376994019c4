#pragma once
// The bridge to a Java host application: calls the static methods of the host's
// PayCenter and Reachability classes. A class or method the host lacks gives the
// neutral result (nothing, false, empty) without a message; what a host method
// throws is logged and cleared.

#include <string>

#include "HostPackage.h"
#include "engine/platform/HostBridge.h"

namespace host::jni {

class JniHostBridge final : public eng::HostBridge {
public:
    // `packagePath` in JNI form ("org/voidmantle/host").
    explicit JniHostBridge(std::string packagePath = kHostPackage);

    void openWebBrowser(const std::string& url) override;
    void quitGame() override;
    std::string getVersion() override;
    std::optional<eng::HostTable> checkAppVersion() override;
    bool startIAPay(const eng::PaymentRequest& request) override;
    bool isNetReachable() override;

private:
    std::string payCenter_;      // class names in JNI form
    std::string reachability_;
};

} // namespace host::jni
