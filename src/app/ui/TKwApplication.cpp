/*
 * Funnels exceptions thrown during event delivery or guarded work into one reporting path.
 * notify() and runGuarded() catch everything: EAbort ends quietly, a non-standard exception is
 * replaced by an UnknownError, and any other std::exception goes to reportException.
 * reportException calls the installed handler, or the default warning box when no handler is
 * installed, and swallows anything the reporter throws.
 */
#include "app/ui/TKwApplication.h"

#include "util/KwExceptions.h"
#include "util/MessageService.h"

namespace {

// A function-local static, so the handler exists from first use and every call shares the same
// object; an empty std::function means none is installed.
TKwApplication::Handler& installedHandler()
{
    static TKwApplication::Handler handler;
    return handler;
}

// An EKwError shows its own message(); any other exception shows what(), decoded from the local
// 8-bit encoding.
void defaultHandler(QObject*, const std::exception& e)
{
    if (auto kw = dynamic_cast<const EKwError*>(&e))
        MessageService::instance()->show(MessageService::Warning, kw->message());
    else
        MessageService::instance()->show(MessageService::Warning, QString::fromLocal8Bit(e.what()));
}

class UnknownError : public std::exception
{
public:
    const char* what() const noexcept override { return "Terjadi kesalahan yang tidak dikenal."; }
};

} // namespace

TKwApplication::TKwApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TKwApplication::setExceptionHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

void TKwApplication::reportException(QObject* sender, const std::exception& e)
{
    // EAbort is checked here as well because callers may pass exceptions to reportException
    // directly, not only through notify() or runGuarded().
    if (dynamic_cast<const EAbort*>(&e))
        return;
    try {
        if (installedHandler())
            installedHandler()(sender, e);
        else
            defaultHandler(sender, e);
    } catch (...) {
        // the reporter itself failed: nothing more can be shown
    }
}

bool TKwApplication::runGuarded(QObject* sender, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        reportException(sender, e);
    } catch (...) {
        reportException(sender, UnknownError());
    }
    // Reached after any caught exception, EAbort included, so false means the work did not run to
    // its end.
    return false;
}

bool TKwApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        reportException(receiver, e);
    } catch (...) {
        reportException(receiver, UnknownError());
    }
    // A caught exception, EAbort included, makes the event count as unhandled.
    return false;
}
