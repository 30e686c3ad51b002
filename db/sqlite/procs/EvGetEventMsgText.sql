-- EvGetEventMsgText(eventId, localeId, hiveCellId): the text of one event
-- message in a locale.
--
-- The event is the evMsg row with this id recorded by this domain.  Its text
-- is the message's text in the asked locale (EvLocaleMsg), else in English
-- (1033), with "%1" .. "%9" replaced by the event's arguments (EvMsgParam;
-- a missing argument becomes empty); a message without any text gives the
-- event's own English text.  No row when there is no such event.
WITH RECURSIVE
ev AS (
  SELECT id, messageId, msgEnglish FROM evMsg
   WHERE id = :eventId AND hiveCellID = :hiveCellId
),
tmpl(txt) AS (
  SELECT coalesce(
           (SELECT l.msgText FROM EvLocaleMsg l
             WHERE l.messageId = ev.messageId AND l.localeId = :localeId),
           (SELECT l.msgText FROM EvLocaleMsg l
             WHERE l.messageId = ev.messageId AND l.localeId = 1033))
    FROM ev
),
fill(i, txt) AS (
  SELECT 1, txt FROM tmpl WHERE txt IS NOT NULL
  UNION ALL
  SELECT i + 1,
         replace(txt, '%' || i,
                 coalesce((SELECT p.value FROM EvMsgParam p
                            WHERE p.evMsgId = :eventId AND p.hiveCellId = :hiveCellId
                              AND p.paramIdx = i), ''))
    FROM fill WHERE i <= 9
)
SELECT ev.messageId AS r_MsgId,
       coalesce((SELECT txt FROM fill WHERE i = 10), ev.msgEnglish) AS r_MsgTxt
  FROM ev;
