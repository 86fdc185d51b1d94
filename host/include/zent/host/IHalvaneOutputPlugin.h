// The output plug-in interface; members in slot order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zent/host/HalvaneTypes.h"

namespace zent::host {

// Lets a host drive an output plug-in, reached through PluginControl::Output(), by handing it
// events to act on and to add, modify or delete. Events travel as non-const references, so an
// implementation can write into the caller's record. The numbering is separate from the input
// interface: slot 2 fires actions here but shows the about box there, so positions can't be
// carried from one to the other. A change of order or signature needs host and plug-ins rebuilt
// together.
class IHalvaneOutputPlugin {
public:
    // Virtual, so that destroying an object through this interface runs the derived destructor;
    // defined out of line, which ties the vtable to a single object file.
    virtual ~IHalvaneOutputPlugin();

    /* 1 */ virtual std::string OutputIconFileName() = 0;
    /* 2 */ virtual std::int32_t OutputFireOutputActions(HalvaneEvent& ObjEvent) = 0;
    /* 3 */ virtual std::int32_t OutputGetPluginMenuItems(TextArray& mnuItems) = 0;
    /* 4 */ virtual std::int32_t OutputCallMenuItem(std::int16_t Index) = 0;
    /* 5 */ virtual std::int32_t OutputDeleteEvent(HalvaneEvent& ObjEvent) = 0;
    /* 6 */ virtual std::int32_t OutputModifyEvent(HalvaneEvent& ObjEvent) = 0;
    /* 7 */ virtual std::int32_t OutputAddEvent(HalvaneEvent& ObjEvent) = 0;
    /* 8 */ virtual std::int32_t OutputTerminate() = 0;
    /* 9 */ virtual void OutputDisplayAboutBox() = 0;
    /* 10 */ virtual std::int32_t OutputConfigure() = 0;
    /* 11 */ virtual std::int32_t OutputInitialise(std::shared_ptr<HalvaneHost> Halvane) = 0;
    /* 12 */ virtual std::shared_ptr<HalvaneError> OutputErrorDetails() = 0;
    /* 13 */ virtual std::int32_t OutputQueryDeviceStatus(DeviceRecord& DevStruct) = 0;
    /* 14 */ virtual std::int32_t OutputQueryAllDeviceStati(TextArray& Stati) = 0;
    /* 15 */ virtual std::int32_t OutputSetDeviceStatus(DeviceRecord& DevStruct) = 0;
    /* 16 */ virtual std::int32_t OutputGetDevices(std::vector<DeviceRecord>& Devices) = 0;
    /* 17 */ virtual std::int32_t OutputHouseKeepingGetEventIDs(TextArray& EventIDs) = 0;
    /* 18 */ virtual std::int32_t OutputGetPluginVersion(std::string& szVersion) = 0;
    /* 19 */ virtual std::int32_t OutputGetHTMLPage(std::string& szHTML, const WebRequest& Request,
                                                    std::int32_t browserType, std::int32_t width,
                                                    std::int32_t height) = 0;
    /* 20 */ virtual std::int32_t OutputPostHTMLPage(std::string& szHTML, const WebRequest& Request,
                                                     std::int32_t browserType, std::int32_t width,
                                                     std::int32_t height) = 0;
};

}  // namespace zent::host
