#pragma once

class AlertService;

// Installs an alert service for as long as it lives and puts back the one that was installed before.
class ScopedAlertService
{
public:
    explicit ScopedAlertService(AlertService& service);
    ~ScopedAlertService();
    ScopedAlertService(const ScopedAlertService&) = delete;
    ScopedAlertService& operator=(const ScopedAlertService&) = delete;

private:
    AlertService* mPrevious;
};
