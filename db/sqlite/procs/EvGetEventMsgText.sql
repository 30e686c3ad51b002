-- EvGetEventMsgText(eventId, localeId, hiveCellId): the text of one event
-- message in a locale.
--
-- The event is the evMsg row with this id recorded by this domain.  Its text
-- is the message's text in the asked locale (EvLocaleMsg), else in English
-- (1033), with "%1" .. "%9" replaced by the event's arguments (EvMsgParam;
-- a missing argument becomes empty, other "%" stay); a message without any
-- text gives the event's own English text.  No row when there is no such event.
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
-- One pass over the text: each "%N" (N 1..9) is replaced by argument N; an
-- argument's own text is never scanned again.
fill(rest, out, done) AS (
  SELECT txt, '', 0 FROM tmpl WHERE txt IS NOT NULL
  UNION ALL
  SELECT
    CASE
      WHEN instr(rest, '%') = 0 THEN ''
      WHEN substr(rest, instr(rest, '%') + 1, 1) BETWEEN '1' AND '9'
        THEN substr(rest, instr(rest, '%') + 2)
      ELSE substr(rest, instr(rest, '%') + 1)
    END,
    out || CASE
      WHEN instr(rest, '%') = 0 THEN rest
      WHEN substr(rest, instr(rest, '%') + 1, 1) BETWEEN '1' AND '9'
        THEN substr(rest, 1, instr(rest, '%') - 1) ||
             coalesce((SELECT p.value FROM EvMsgParam p
                        WHERE p.evMsgId = :eventId AND p.hiveCellId = :hiveCellId
                          AND p.paramIdx = CAST(substr(rest, instr(rest, '%') + 1, 1) AS INTEGER)), '')
      ELSE substr(rest, 1, instr(rest, '%'))
    END,
    CASE WHEN instr(rest, '%') = 0 THEN 1 ELSE 0 END
    FROM fill WHERE done = 0
)
SELECT ev.messageId AS r_MsgId,
       coalesce((SELECT out FROM fill WHERE done = 1), ev.msgEnglish) AS r_MsgTxt
  FROM ev;
