/*
 * Starts libpulse requests, each in a function of its own, and returns the operation without
 * waiting for the answer. The macro uses the result after the libpulse call, so that call is never
 * the last thing a function does. The caller receives the reference and has to give it up;
 * PulseSession::finish() does so and accepts null. userdata must stay valid until the operation
 * ends or is cancelled.
 */
#include "capture/pulserequests.h"

// Each call keeps its own frame (no tail call), so the name stays on the allocation stack.
#define CORVELLE_KEEP_FRAME(op) asm volatile("" : : "r"(op) : "memory")

namespace pulserequest {

pa_operation *sinkByName(pa_context *c, const char *name, pa_sink_info_cb_t cb, void *userdata)
{
    pa_operation *op = pa_context_get_sink_info_by_name(c, name, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

pa_operation *sinkList(pa_context *c, pa_sink_info_cb_t cb, void *userdata)
{
    pa_operation *op = pa_context_get_sink_info_list(c, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

pa_operation *sourceByName(pa_context *c, const char *name, pa_source_info_cb_t cb, void *userdata)
{
    pa_operation *op = pa_context_get_source_info_by_name(c, name, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

pa_operation *sourceList(pa_context *c, pa_source_info_cb_t cb, void *userdata)
{
    pa_operation *op = pa_context_get_source_info_list(c, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

pa_operation *serverInfo(pa_context *c, pa_server_info_cb_t cb, void *userdata)
{
    pa_operation *op = pa_context_get_server_info(c, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

// cb only reports whether the server accepted the mask; the events themselves go to the callback
// set with pa_context_set_subscribe_callback().
pa_operation *subscribe(pa_context *c, pa_subscription_mask_t mask, pa_context_success_cb_t cb,
                        void *userdata)
{
    pa_operation *op = pa_context_subscribe(c, mask, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

pa_operation *cork(pa_stream *s, int corked, pa_stream_success_cb_t cb, void *userdata)
{
    pa_operation *op = pa_stream_cork(s, corked, cb, userdata);
    CORVELLE_KEEP_FRAME(op);
    return op;
}

} // namespace pulserequest
