-- Firewall settings: one row per client line (clientId -1: no client), each
-- carrying the general settings; the summary reads those from the first.
-- The settings are the domain's: :jobId narrows nothing.
SELECT l.clientId, coalesce(c.name, ''), l.clientGroupId, l.restrictionType,
       s.tunnelconnectionPort, s.foreceSSL, s.keepAliveSeconds, s.tunnelInitSeconds, s.lockDown,
       s.bindOpenPortsOnly, s.data_ports, l.connectionProtocol, l.routeType, l.viaProxyName,
       s.allowed_tppms, s.isRoamingClient, s.extendedProp
  FROM RptCsFirewallLine l
  JOIN RptCsFirewallSettings s ON s.id = 1
  LEFT JOIN APP_Client c ON c.id = l.clientId
 WHERE :jobId IS NOT NULL
 ORDER BY l.id;
