#pragma once
// The local stand-in of one outside analytics SDK: events are queued as the SDK's send
// queues them and reach the sink when uploaded. Every SDK but the publisher's library uploads
// each event at once; that library uploads when asked (`QuorvixEvents.SendReportEvent` asks
// after each send), so an event sent without an upload waits for the next one.
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsSink.h"

namespace game {

class AnalyticsSdk {
public:
    explicit AnalyticsSdk(std::string name, bool uploadsAtOnce)
        : _name(std::move(name)), _uploadsAtOnce(uploadsAtOnce) {}

    const std::string& Name() const { return _name; }
    void Send(const std::string& event, AnalyticsParams params);
    void Upload();
    std::size_t QueuedCount() const { return _queue.size(); }
    // Drops what waits (a new run starts with empty queues).
    void Clear() { _queue.clear(); }

    // The SDKs the game reports to.
    static AnalyticsSdk& Quorvix();               // the publisher's event-analytics library
    static AnalyticsSdk& AppMetrics();            // app metrics
    static AnalyticsSdk& GameStats();             // game analytics
    static AnalyticsSdk& AppAnalytics();          // app analytics (ad revenue)
    static AnalyticsSdk& MediationImpressions();  // the mediation layer's impression analytics
    static void ClearAll();

private:
    std::string _name;
    bool _uploadsAtOnce;
    std::vector<std::pair<std::string, AnalyticsParams>> _queue;
};

}  // namespace game
