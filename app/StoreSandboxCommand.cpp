/*
 * Edits the store sandbox's account from the command line, one action a run. The account is loaded
 * before any action, so one that cannot be loaded stops even a reset. Pay, decline and refund
 * share one reporter for their outcome, and every failure gives status 1. The caller holds the
 * data folder's lock meanwhile, which keeps a running game off the same account.
 */
#include "StoreSandboxCommand.h"

#include "engine/device/StoreSandbox.h"

#include <cstdio>

namespace {

// Tokens stay out of the listing: they are the store's secret of each order.
int ListOrders(engine::StoreSandbox& sandbox) {
    for (const engine::SandboxOrder& order : sandbox.Account().Orders()) {
        std::printf("%s %-20s %-9s %s\n", order.orderId.c_str(), order.productId.c_str(),
                    engine::StorePurchaseStateName(order.state), order.confirmed ? "confirmed" : "unconfirmed");
    }
    if (sandbox.Account().Orders().empty()) {
        std::printf("no orders\n");
    }
    return 0;
}

// Only reports: the sandbox call in the argument has already run, and its answer arrives as
// `changed`.
int Change(bool changed, const std::string& action, const std::string& orderId) {
    if (!changed) {
        std::fprintf(stderr,
                     "trelune: cannot %s %s: no such order in a state that allows it (see --store-sandbox list)\n",
                     action.c_str(), orderId.c_str());
        return 1;
    }
    std::printf("%s: %s; the game gets it at its next start\n", orderId.c_str(), action.c_str());
    return 0;
}

} // namespace

int StoreSandboxCommand(const std::string& action, const std::string& orderId) {
    std::unique_ptr<engine::StoreSandbox> sandbox = engine::StoreSandbox::FromContent();
    if (!sandbox) {
        return 1;
    }
    if (!sandbox->Account().Load()) {
        std::fprintf(stderr, "trelune: %s\n", sandbox->Account().LoadError().c_str());
        return 1;
    }
    if (action == "list") {
        return ListOrders(*sandbox);
    }
    if (action == "reset") {
        const engine::WriteResult reset = sandbox->Account().Reset();
        if (!reset.Succeeded()) {
            std::fprintf(stderr, "trelune: the sandbox account was not reset: %s\n", reset.message.c_str());
            return 1;
        }
        std::printf("the sandbox account is empty\n");
        return 0;
    }
    if (action == "pay") {
        return Change(sandbox->Pay(orderId), action, orderId);
    }
    if (action == "decline") {
        return Change(sandbox->Decline(orderId), action, orderId);
    }
    // Refund is whatever remains after the other names, so a new action needs its own branch above
    // this line or it would refund the order.
    return Change(sandbox->Refund(orderId), action, orderId);
}
