// The input plug-in interface; members in slot order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zent/host/HalvaneTypes.h"

namespace zent::host {

// Lets a host drive an input plug-in through one abstract object, which PluginControl::Input()
// hands out. Every numbered member is pure virtual, so a class must define all 22 before it can be
// created. Lists, the version and page text come back through reference parameters, while the
// return value is left for a number; failure details are fetched separately with
// InputErrorDetails. Host and plug-in are separate binaries that call by position, so inserting,
// removing or reordering a member means rebuilding both sides together.
class IHalvaneInputPLugin {
public:
    // The one member that is not pure and has no body here, so the vtable is emitted where it is
    // defined, and implementers must link that definition.
    virtual ~IHalvaneInputPLugin();

    /* 1 */ virtual std::string InputIconFileName() = 0;
    /* 2 */ virtual Variant InputDisplayAboutBox() = 0;
    /* 3 */ virtual std::int32_t InputGetPluginMenuItems(TextArray& mnuItems) = 0;
    /* 4 */ virtual Variant InputCallMenuItem(std::int16_t index) = 0;
    /* 5 */ virtual std::int32_t InputQueryDeviceStatus(DeviceRecord& DevStruct) = 0;
    /* 6 */ virtual std::int32_t InputSetDeviceStatus(DeviceRecord& DevStruct) = 0;
    /* 7 */ virtual std::int32_t InputQueryAllDeviceStati(TextArray& Stati) = 0;
    /* 8 */ virtual std::int32_t InputGetDevices(std::vector<DeviceRecord>& Devices) = 0;
    /* 9 */ virtual std::int32_t InputConfigurePlugin() = 0;
    /* 10 */ virtual std::int32_t InputInitialise(std::shared_ptr<HalvaneHost> Halvane) = 0;
    /* 11 */ virtual std::int32_t InputStartMonitoring() = 0;
    /* 12 */ virtual std::int32_t InputStopMonitoring() = 0;
    /* 13 */ virtual std::int32_t InputTerminate() = 0;
    /* 14 */ virtual std::int32_t InputAddEvent(HalvaneEvent& objInputEvent) = 0;
    /* 15 */ virtual std::int32_t InputDeleteEvent(HalvaneEvent& objInputEvent) = 0;
    /* 16 */ virtual bool InputMonitoring() = 0;
    /* 17 */ virtual std::int32_t InputModifyEvent(HalvaneEvent& objInputEvent) = 0;
    /* 18 */ virtual std::shared_ptr<HalvaneError> InputErrorDetails() = 0;
    /* 19 */ virtual std::int32_t InputHouseKeepingGetEventIDs(TextArray& EventIDs) = 0;
    /* 20 */ virtual std::int32_t InputGetPluginVersion(std::string& szVersion) = 0;
    /* 21 */ virtual std::int32_t InputGetHTMLPage(std::string& szHTML, const WebRequest& Request,
                                                   std::int32_t Btype, std::int32_t lwidth,
                                                   std::int32_t lheight) = 0;
    /* 22 */ virtual std::int32_t InputPostHTMLPage(std::string& szHTML, const WebRequest& Request,
                                                    std::int32_t Btype, std::int32_t lwidth,
                                                    std::int32_t lheight) = 0;
};

}  // namespace zent::host
