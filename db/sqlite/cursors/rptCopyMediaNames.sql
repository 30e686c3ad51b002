-- rptCopyMediaNames(copyId): the distinct media holding data of a
-- storage-policy copy: the backup jobs of the copy's policy on the copy
-- (RptJhJobMedia.copyId is the copy's id), by medium id.
SELECT m.barcode
FROM archGroupCopy c
JOIN JMBkpStats b ON b.dataArchGrpId = c.archGroupId
JOIN RptJhJobMedia j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId AND j.copyId = c.id
JOIN RptJhMedia m ON m.id = j.mediaId
WHERE c.id = :copyId
GROUP BY m.id, m.barcode
ORDER BY m.id;
