// Firewall settings of the managed domain for a report job: one row per
// client line; the first row also carries the general settings (ports,
// keep-alive, lock-down, extended properties).  clientId -1 marks a line
// without a client.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetFirewallInfo_COLUMNS(C) \
    C(clientId, i)                    \
    C(clientName, s, 511)             \
    C(clientGroupId, i)               \
    C(restrictionType, i)             \
    C(tunnelconnectionPort, i)        \
    C(foreceSSL, i)                   \
    C(keepAliveSeconds, i)            \
    C(tunnelInitSeconds, i)           \
    C(lockDown, i)                    \
    C(bindOpenPortsOnly, i)           \
    C(data_ports, s, 511)             \
    C(connectionProtocol, i)          \
    C(routeType, i)                   \
    C(viaProxyName, s, 511)           \
    C(allowed_tppms, s, 511)          \
    C(isRoamingClient, i)             \
    C(extendedProp, s)

#define RptGetFirewallInfo_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetFirewallInfo, "include/Db/Proc/rptGetFirewallInfo",
               .object("rptGetFirewallInfo")
                   .version("00010001000600060000")
                   .selectList("clientId, clientName, clientGroupId, restrictionType, tunnelconnectionPort, foreceSSL, "
                               "keepAliveSeconds, tunnelInitSeconds, lockDown, bindOpenPortsOnly, data_ports, "
                               "connectionProtocol, routeType, viaProxyName, allowed_tppms, isRoamingClient, "
                               "extendedProp")
                   .valuesFormat("%d")
                   .structure("i|s511|i|i|i|i|i|i|i|i|s511|i|i|s511|s511|i|s|"))
