#include "windows/document_host.h"

#include <QApplication>

#include "commands/command_router.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"

namespace {

// A document window without an application: the design's defaults, a page
// set-up of its own with the defaults of the print dialog, the window's own
// commands only.
class StandaloneHost final : public DocumentHost {
  public:
    double DefaultImpedance() const override { return 50; }
    double DefaultSwr() const override { return 2; }
    bool DisplayPreviousStep() const override { return false; }
    void SetDisplayPreviousStep(bool /*on*/) override {}
    AppSettings& Settings() override { return settings_; }
    vantorel::PrinterSetup* PrinterSetupForPrint(QWidget* /*window*/) override {
        setup_ = {};
        return &setup_;
    }
    bool Quitting() const override { return false; }
    const CommandRouter& Commands() const override { return router_; }

  private:
    AppSettings settings_;
    vantorel::PrinterSetup setup_;
    CommandRouter router_{nullptr, [] { QApplication::closeAllWindows(); }};
};

}  // namespace

DocumentHost& DocumentHost::Standalone() {
    static StandaloneHost host;
    return host;
}
