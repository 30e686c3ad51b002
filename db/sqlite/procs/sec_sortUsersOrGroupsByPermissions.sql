-- sec_sortUsersOrGroupsByPermissions(requestXml): sorts the recipients of a
-- report into permission entries.
--
-- Request: serialised common report options (TMMsg::RptCommonOptions); its
-- lists EmailUsers and EmailExternalUsers (users), EmailUserGroups and
-- EmailExternalUserGroups (user groups) name the members, in that order.
--
-- Result: one row; display_result is a serialised
-- TMMsg::ReportsEndUserSecurityReq, NULL when the request is not a message
-- document.  Each entry (userOrGroupsList) lists members (userInfoList) with
-- id, kind (13 user, 12 user group) and runAsUserId.
--
-- The rule:
--  * A member is left out when it does not exist or cannot receive: a
--    disabled user, a disabled or deleted group, a user or group of a
--    disabled directory provider, and a group without an enabled member.
--    A member listed twice counts once, at its first place.
--  * The report of a user runs as that user.  The report of a group runs as
--    its least privileged enabled direct member (the fewest visible clients;
--    the lower id on a tie), so that no member of the group is shown more
--    than that member may see.
--  * What a run-as user sees is the set of clients of RptGetClientIDs4User:
--    rights on clients (entity type 1) and on client groups (28) of the user
--    and of its enabled, not deleted groups (also through a mapped directory
--    group); every client with an "all associations" group or a right on
--    client 0.
--  * Members whose run-as users see the same set form one entry.  Entries
--    are in the order of their first member; members keep request order.
WITH RECURSIVE
req(users, extUsers, groups, extGroups) AS (
  SELECT RptMsgListField(:requestXml, 'EmailUsers', 'userId'),
         RptMsgListField(:requestXml, 'EmailExternalUsers', 'userId'),
         RptMsgListField(:requestXml, 'EmailUserGroups', 'userGroupId'),
         RptMsgListField(:requestXml, 'EmailExternalUserGroups', 'userGroupId')
),
lists(listNo, kind, rest) AS (
  SELECT 1, 13, users || ',' FROM req WHERE coalesce(users, '') <> ''
  UNION ALL SELECT 2, 13, extUsers || ',' FROM req WHERE coalesce(extUsers, '') <> ''
  UNION ALL SELECT 3, 12, groups || ',' FROM req WHERE coalesce(groups, '') <> ''
  UNION ALL SELECT 4, 12, extGroups || ',' FROM req WHERE coalesce(extGroups, '') <> ''
),
split(listNo, kind, seq, id, rest) AS (
  SELECT listNo, kind, 0, NULL, rest FROM lists
  UNION ALL
  SELECT listNo, kind, seq + 1,
         CAST(substr(rest, 1, instr(rest, ',') - 1) AS INTEGER),
         substr(rest, instr(rest, ',') + 1)
    FROM split WHERE rest <> ''
),
listed(pos, id, kind) AS (
  SELECT min(listNo * 1000000 + seq), id, kind FROM split
   WHERE seq > 0 AND id > 0
   GROUP BY kind, id
),
liveUsers(id) AS (
  SELECT u.id FROM UMUsers u
    LEFT JOIN UMDSProviders p ON p.id = u.umDSproviderId
   WHERE u.enabled <> 0 AND (u.umDSproviderId = 0 OR p.enabled IS NULL OR p.enabled <> 0)
),
liveGroupsAll(id, allAssociations) AS (
  SELECT g.id, g.allAssociations FROM UMGroups g
    LEFT JOIN UMDSProviders p ON p.id = g.umdsProviderId
   WHERE (g.groupFlags & 1) <> 0 AND (g.groupFlags & 2) = 0
     AND (g.umdsProviderId = 0 OR p.enabled IS NULL OR p.enabled <> 0)
),
-- Users whose rights decide: listed users, and enabled direct members of
-- listed groups.
cand(uid) AS (
  SELECT l.id FROM listed l JOIN liveUsers lu ON lu.id = l.id WHERE l.kind = 13
  UNION
  SELECT ug.userId FROM listed l
    JOIN liveGroupsAll g ON g.id = l.id
    JOIN UMUserGroup ug ON ug.groupId = l.id
    JOIN liveUsers lu ON lu.id = ug.userId
   WHERE l.kind <> 13
),
candGroups(uid, groupId) AS (
  SELECT ug.userId, ug.groupId FROM UMUserGroup ug JOIN cand c ON c.uid = ug.userId
  UNION
  SELECT dug.userId, m.umgroupId FROM UMDSUserGroup dug
    JOIN cand c ON c.uid = dug.userId
    JOIN UMDSGroupMaps m ON m.umDSgroupId = dug.groupId
),
liveCandGroups(uid, groupId, allAssociations) AS (
  SELECT cg.uid, g.id, g.allAssociations FROM candGroups cg JOIN UMGroups g ON g.id = cg.groupId
   WHERE (g.groupFlags & 1) <> 0 AND (g.groupFlags & 2) = 0
),
grants(uid, entityType, entityId) AS (
  SELECT c.uid, a.entityType, a.entityId FROM UMSecurityAssociations a JOIN cand c ON a.userId = c.uid
  UNION ALL
  SELECT lg.uid, a.entityType, a.entityId FROM UMSecurityAssociations a
    JOIN liveCandGroups lg ON lg.groupId = a.userGroupId
   WHERE a.userGroupId > 0
),
allFor(uid) AS (
  SELECT uid FROM liveCandGroups WHERE allAssociations <> 0
  UNION
  SELECT uid FROM grants WHERE entityType = 1 AND entityId = 0
),
vis(uid, clientId) AS (
  SELECT uid, entityId FROM grants WHERE entityType = 1 AND entityId > 0
  UNION
  SELECT gr.uid, cga.clientId FROM grants gr JOIN APP_ClientGroupAssoc cga ON cga.clientGroupId = gr.entityId
   WHERE gr.entityType = 28
),
sig(uid, signature, n) AS (
  SELECT c.uid,
         CASE WHEN c.uid IN (SELECT uid FROM allFor) THEN '*'
              ELSE coalesce((SELECT group_concat(clientId, ',')
                               FROM (SELECT clientId FROM vis v WHERE v.uid = c.uid ORDER BY clientId)), '')
         END,
         CASE WHEN c.uid IN (SELECT uid FROM allFor) THEN 1000000000
              ELSE (SELECT count(*) FROM vis v WHERE v.uid = c.uid) END
    FROM cand c
),
members(pos, id, kind, runAs) AS (
  SELECT l.pos, l.id, l.kind, l.id FROM listed l JOIN liveUsers lu ON lu.id = l.id WHERE l.kind = 13
  UNION ALL
  SELECT l.pos, l.id, l.kind,
         (SELECT s.uid FROM UMUserGroup ug JOIN sig s ON s.uid = ug.userId
           WHERE ug.groupId = l.id ORDER BY s.n, s.uid LIMIT 1)
    FROM listed l JOIN liveGroupsAll g ON g.id = l.id
   WHERE l.kind <> 13
),
sorted(pos, id, kind, runAs, signature) AS (
  SELECT m.pos, m.id, m.kind, m.runAs, s.signature FROM members m JOIN sig s ON s.uid = m.runAs
),
entryOf(signature, entryPos) AS (
  SELECT signature, min(pos) FROM sorted GROUP BY signature
),
entryXml(entryPos, xml) AS (
  SELECT entryPos, '<userOrGroupsList>' || group_concat(memberXml, '') || '</userOrGroupsList>'
    FROM (SELECT e.entryPos,
                 '<userInfoList id="' || s.id || '" kind="' || s.kind || '" runAsUserId="' || s.runAs || '"/>'
                   AS memberXml
            FROM sorted s JOIN entryOf e ON e.signature = s.signature
           ORDER BY e.entryPos, s.pos)
   GROUP BY entryPos
)
SELECT CASE WHEN (SELECT users FROM req) IS NULL THEN NULL
            ELSE '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_ReportsEndUserSecurityReq>'
                 || coalesce((SELECT group_concat(xml, '') FROM (SELECT xml FROM entryXml ORDER BY entryPos)), '')
                 || '</TMMsg_ReportsEndUserSecurityReq>'
       END AS display_result;
