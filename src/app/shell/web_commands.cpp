#include "shell/web_commands.h"

#include "platform/modal_services.h"
#include "shell/app.h"

namespace web_commands {

QString Address(Page page) {
    QString site = QString::fromLatin1(kSite);
    switch (page) {
        case Page::Website:
            return site + QStringLiteral("/software/vantorel.html");
        case Page::Tutorial:
            return site + QStringLiteral("/software/vantorel/tutorial.html");
        case Page::LatestVersion:
            return site + QStringLiteral("/version.html?prog=vantorel&version=") +
                   App::ShortVersion();
    }
    return site;
}

void Open(Page page) {
    vantorel::ModalServices::Instance().OpenUrl(Address(page));
}

}  // namespace web_commands
