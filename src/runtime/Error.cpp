/*
 * Throws runtime errors that carry a Dynamic value, and turns caught exceptions back into text or
 * a value: a runtime error gives its own, another standard exception its what() text, and anything
 * else null.
 */
#include "runtime/Error.hpp"

namespace runtime {

void throwError(const Dynamic& value) { throw Error(value); }
void fail(std::string text) { throw Error(Dynamic(std::move(text))); }

std::string errorText(const std::exception& e) {
    if (auto* err = dynamic_cast<const Error*>(&e)) return err->text();
    return e.what();
}

Dynamic thrownValue(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const Error& e) {
        return e.value();
    } catch (const std::exception& e) {
        return Dynamic(e.what());
    } catch (...) {
        return Dynamic();
    }
}

} // namespace runtime
